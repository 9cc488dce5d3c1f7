/*
 * Both ways into play put the time scale back to 1 along with the load, so a menu reached from a
 * paused run doesn't start the next scene frozen.
 */
#include "menus/play.h"

#include "menus/feedback.h"
#include "menus/targets.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace velora::menus {

void Play::onPress() {
  setAlpha(self(), kPressedAlpha);
  engine().setTimeScale(kRunningTimeScale);
  engine().loadScene(playTarget(state(), lev));
}

void Play::update() {
  if (!input().remoteDown()) return;
  engine().setTimeScale(kRunningTimeScale);
  engine().loadScene(kGameScene);
  setAlpha(self(), kPressedAlpha);
}

void Play::onRelease() { setAlpha(self(), kReleasedAlpha); }

} // namespace velora::menus
