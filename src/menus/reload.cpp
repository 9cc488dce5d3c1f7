#include "menus/reload.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "state/fields.h"

namespace velora::menus {

namespace {
void resetForReload(EngineForComponents& engine) {
  state::ClassFields& s = engine.state();
  s.pausescreen.pausescreen = false;
  s.controlscreen.crtscreen = false;
  engine.setAudioPaused(false);
  s.score.gamecontinue = false;
}

// The time scale is left alone: a reloaded play scene sets it through `pause`.
void reloadScene(EngineForComponents& engine) {
  engine.loadScene(engine.sceneIndex());
  resetForReload(engine);
}
} // namespace

void reload::onPress() { reloadScene(engine()); }

void reload::update() {
  if (input().remoteDown()) reloadScene(engine());
}

void reload1::onPress() { resetForReload(engine()); }

void reload1::update() {
  if (input().remoteDown()) resetForReload(engine());
}

} // namespace velora::menus
