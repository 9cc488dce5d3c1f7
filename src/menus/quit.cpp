/*
 * A press on the quit button only sets a flag, which the physics step reads; the other two
 * components call the engine's quit from their frame update.
 */
#include "menus/quit.h"

#include "menus/targets.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace velora::menus {

void quit::start() { Q = false; }

void quit::onPress() { Q = true; }

void quit::fixedUpdate() {
  if (Q) engine().loadScene(kQuitScene);
}

void onlyquit::update() { engine().quit(); }

void quit2::update() {
  if (input().key(Key::Escape)) engine().quit();
}

} // namespace velora::menus
