/*
 * Loads a scene on a press, by name or by the next index, and leaves the time scale alone.
 */
#include "menus/newlevel.h"

#include "menus/feedback.h"
#include "platform/engine.h"

namespace velora::menus {

void newlevel::onPress() {
  setAlpha(self(), kPressedAlpha);
  engine().loadScene(lev);
}

void newlevel::onRelease() { setAlpha(self(), kReleasedAlpha); }

void nextlevel::onPress() { engine().loadScene(engine().sceneIndex() + 1); }

} // namespace velora::menus
