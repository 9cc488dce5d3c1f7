#include "menus/vrbutton.h"

#include "state/fields.h"

namespace velora::menus {

namespace {
constexpr float kAutoStart = 5; // seconds of scaled time
} // namespace

void VRbutton::start() { timer = 0; }

void VRbutton::update() {
  timer = timer + deltaTime();
  if (timer > kAutoStart) {
    state().gamestart.vrmode = true;
    timer = 0;
  }
}

} // namespace velora::menus
