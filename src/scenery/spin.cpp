#include "scenery/spin.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "state/fields.h"

namespace velora::scenery {

namespace {
constexpr float kFanFromWave = 4;     // fans spin once the wave is above this
constexpr float kFanRatePerWave = 10; // degrees per second per wave
constexpr float kDummyPeriod = 2;     // seconds between new rates
constexpr float kDummyRate = 0.505f;  // the draw's bound, times kDummyScale
constexpr float kDummyScale = 100;
constexpr float kYaw = 270; // keeproll's fixed heading
constexpr float kSnapMin = 0.5f, kSnapMax = 2;
constexpr float kTurnRate = 60;  // democont about y, per second
constexpr float kPitchRate = 30; // democont about x, per second

bool spinningFan(float rollon) { return rollon == 2 || rollon == 5 || rollon == 8; }

// The player's reduced motion holds the scenery still; everything else the
// components do (their timers, their draws of the random source) goes on, so
// that the run is the same.
bool still(const Component& c) { return c.engine().playerOptions().reduceMotion; }
} // namespace

void roll2::update() {
  if (!still(*this)) self().rotate(dir * deltaTime());
}

void roll3::start() { rolldir = static_cast<float>(random().range(0, 2)); }

void roll3::update() {
  if (!state().gameonn.gameonn || still(*this)) return;
  if (rolldir == 0) self().rotate({0, 0, -state().roll3.rollz * deltaTime()});
  if (rolldir == 1) self().rotate({0, 0, state().roll3.rollz * deltaTime()});
}

void roll4::start() {
  Vec3 e = self().eulerAngles();
  e.z = static_cast<float>(random().range(-360, 360));
  self().setEulerAngles(e);
}

void rollfan::start() { rollon = static_cast<float>(random().range(0, 10)); }

void rollfan::update() {
  if (!state().gameonn.gameonn || !(state().wave.wave > kFanFromWave)) return;
  if (!still(*this)) self().rotate({0, 0, roll * deltaTime()});
  if (spinningFan(rollon)) roll = state().wave.wave * kFanRatePerWave;
}

void rollondummy::start() { jspeed = 0; }

void rollondummy::update() {
  if (!state().gameonn.gamerun) return;
  if (!still(*this)) self().rotate({0, 0, jspeed * deltaTime()});
  tim = tim + deltaTime();
  if (tim > kDummyPeriod) {
    jspeed = random().range(-kDummyRate, kDummyRate) * kDummyScale;
    tim = 0;
  }
}

void keeproll::start() { keeproll = static_cast<float>(random().range(-2, 2)); }

void keeproll::update() {
  self().setLocalEulerAngles({0, kYaw, still(*this) ? 0.0f : keeproll});
  tim = tim + deltaTime();
  if (tim > timlim) {
    keeproll = static_cast<float>(random().range(0, 360));
    timlim = random().range(kSnapMin, kSnapMax);
    tim = 0;
  }
}

void democont::update() {
  const float dt = deltaTime();
  // The four tests are independent, so opposite keys held together cancel out.
  if (input().key(Key::LeftArrow)) self().rotate({0, -kTurnRate * dt, 0});
  if (input().key(Key::RightArrow)) self().rotate({0, kTurnRate * dt, 0});
  if (input().key(Key::UpArrow)) self().rotate({-kPitchRate * dt, 0, 0});
  if (input().key(Key::DownArrow)) self().rotate({kPitchRate * dt, 0, 0});
}

} // namespace velora::scenery
