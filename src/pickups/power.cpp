#include "pickups/power.h"

#include "state/course_rules.h"
#include "state/fields.h"

namespace velora::pickups {

namespace {
using namespace course;
constexpr float kLength = 5.0f;    // seconds a power-up lasts
constexpr float kFadeFrom = 3.0f;  // the fade runs from here to the end
constexpr float kCamBack = -4.02f; // camera mode 0: behind the jet
} // namespace

void PowerTimer::timerStep(const ObjRef& boost, const ObjRef& magnet, float& tim1, float& tim2) {
  float& poweron = state().power.poweron;
  if (poweron == kBoost) {
    // A boost taken during a magnet ends the magnet rather than freezing it.
    if (tim2 != 0 || magnet.activeSelf()) endMagnet(magnet, tim2);
    self().setColliderEnabled(false);
    boost.setActive(true);
    tim1 = tim1 + deltaTime();
    if (tim1 > kFadeFrom) fade(tim1);
    if (tim1 > kLength) {
      endBoost(boost, tim1);
      poweron = kNoPower;
    }
  } else if (poweron == kMagnet) {
    // Likewise a magnet ends a boost: the collider is not left off.
    if (tim1 != 0 || boost.activeSelf()) endBoost(boost, tim1);
    magnet.setActive(true);
    tim2 = tim2 + deltaTime();
    if (tim2 > kFadeFrom) fade(tim2);
    if (tim2 > kLength) {
      endMagnet(magnet, tim2);
      poweron = kNoPower;
    }
  } else {
    boost.setActive(false);
    magnet.setActive(false);
  }
}

void PowerTimer::endBoost(const ObjRef& boost, float& tim1) const {
  self().setColliderEnabled(true);
  boost.setActive(false);
  tim1 = 0;
  self().setColor(kWhite);
}

void PowerTimer::endMagnet(const ObjRef& magnet, float& tim2) const {
  magnet.setActive(false);
  tim2 = 0;
  self().setColor(kWhite);
}

// White, from opaque at 3 s to clear at 5 s.
void PowerTimer::fade(float timer) const {
  self().setColor({1, 1, 1, (kLength - timer) / (kLength - kFadeFrom)});
}

// ------------------------------------------------------------------ power

void power::start() {
  power.setActive(false);
  state().power.poweron = kNoPower;
  tim1 = 0;
  tim2 = 0;
}

void power::update() {
  if (!state().gameonn.gamerun) return;
  if (state().playmode.playmode <= 2) placement();
  timerStep(power, power2, tim1, tim2);
}

void power::placement() const {
  player.setLocalPosition({0, moveup, 0});
  if (state().gameonn.cammode == 0) cam.setLocalPosition({0, camup, kCamBack});
  if (state().gameonn.cammode == 1) cam.setLocalPosition(campos.localPosition());
}

// ----------------------------------------------------------------- power1

void power1::start() {
  power_2.setActive(false);
  state().power.poweron = kNoPower;
  tim1 = 0;
  tim2 = 0;
}

void power1::update() {
  if (!state().gameonn.gamerun) return;
  timerStep(power_2, power2, tim1, tim2);
}

} // namespace velora::pickups
