/*
 * Two countdowns on scaled frame time that load a scene on the first frame past `tim`; a total
 * exactly equal to `tim` still waits.
 */
#include "menus/redirect.h"

#include "menus/targets.h"
#include "platform/engine.h"
#include "state/fields.h"

namespace velora::menus {

void redirect::start() {
  timer = 0;
  engine().setTimeScale(kRunningTimeScale);
}

void redirect::update() {
  timer = timer + deltaTime();
  if (timer > tim) {
    engine().loadScene(level);
    // With the flag down, a later playTarget can no longer choose "vr".
    state().playvr.vr = false;
    timer = 0;
  }
}

void redirect1::start() { timer = 0; }

void redirect1::update() {
  timer = timer + deltaTime();
  if (timer > tim) {
    engine().setTimeScale(kRunningTimeScale);
    engine().loadScene(playTarget(state(), lev));
    timer = 0;
  }
}

} // namespace velora::menus
