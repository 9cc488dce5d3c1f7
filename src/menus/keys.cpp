/*
 * Polls the keyboard and remote each update and loads `lev` when the awaited input arrives.
 */
#include "menus/keys.h"

#include "menus/feedback.h"
#include "menus/targets.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "state/fields.h"

namespace velora::menus {

void tv_back::update() {
  if (!input().keyDown(Key::Escape)) return;
  engine().setTimeScale(kRunningTimeScale);
  engine().loadScene(lev);
  self().setColor(kRed);
}

void tv_next::update() {
  if (!input().remoteDown()) return;
  engine().loadScene(lev);
  self().setColor(kRed);
}

// Tests the held state, so a key still down when the run ends triggers the load.
void escapeback::update() {
  if (input().key(Key::Escape) && !state().gameonn.gamerun) engine().loadScene(lev);
}

} // namespace velora::menus
