/*
 * Leaves a menu by touch or remote button, setting the time scale to its running value before any
 * scene load.
 */
#include "menus/back.h"

#include "menus/feedback.h"
#include "menus/targets.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace velora::menus {

namespace {
// Shared by both buttons' touch handlers; modeTarget picks the scene from the play state and
// `lev`.
void pressBack(Component& button, const std::string& lev) {
  setAlpha(button.self(), kPressedAlpha);
  button.engine().setTimeScale(kRunningTimeScale);
  button.engine().loadScene(modeTarget(button.engine().state(), lev));
}
} // namespace

void back1::onPress() { pressBack(*this, lev); }
void back1::onRelease() { setAlpha(self(), kReleasedAlpha); }

void _tvback::onPress() { pressBack(*this, lev); }
void _tvback::onRelease() { setAlpha(self(), kReleasedAlpha); }

// Unlike a touch, this path ignores `lev`.
void _tvback::update() {
  if (!input().remoteDown()) return;
  engine().setTimeScale(kRunningTimeScale);
  // Outside mode 3 the remote button goes nowhere.
  if (straightToGame(state())) engine().loadScene(kGameScene);
}

} // namespace velora::menus
