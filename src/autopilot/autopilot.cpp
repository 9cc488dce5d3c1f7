#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

namespace velora::autopilot {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHorizon = 120;                 // units looked ahead; things appear about 100 ahead
constexpr float kAssumedRoll = kPi * 100 / 180; // radians per second, until seen
constexpr float kRollShare = 0.97f;             // of the roll rate the plans count on
constexpr double kStill = 0.3;                  // seconds without moving on: the jet waits at the gate
constexpr double kTapEvery = 0.5;               // seconds between taps of the remote button
constexpr double kSpeedWindow = 0.1;            // seconds over which the speed is measured
constexpr double kLearnTime = 0.3;              // seconds of a steady hold per correction of rate and sign
constexpr int kSettle = 3;                      // frames of a hold before the jet rolls steadily
constexpr float kNoRoll = 0.2f;                 // radians per second: below this the input does not steer

float angleBetween(float from, float to) { return std::remainder(to - from, 2 * kPi); }
} // namespace

void Autopilot::forget() { *this = Autopilot{}; }

void Autopilot::release(InputState& input) const {
  input.keys[static_cast<int>(Key::LeftArrow)] = false;
  input.keys[static_cast<int>(Key::RightArrow)] = false;
  input.remote = false;
  if (channel_ == Channel::Pointer) input.pointerHeld = false;
}

void Autopilot::drive(Engine& engine, InputState& input) {
  if (rollRate_ == 0) rollRate_ = kAssumedRoll;
  release(input);
  // Paused, or nothing to fly: hands off.
  if (!(engine.settings().timeScale > 0) || !sight_.look(engine, kHorizon, speed_)) {
    jet_ = {};
    held_ = 0;
    return;
  }
  const JetView& jet = sight_.jet();
  const double now = engine.time();
  if (jet.pivot != jet_) meet(jet, now);
  watch(jet, now);
  const bool flying = now - lastFlight_ < kStill;
  if (flying) learn(jet, now);

  int direction = 0;
  if (flying) {
    direction = aim(jet);
  } else if (now - lastTap_ >= kTapEvery) {
    input.remote = true; // held for this frame only: a tap
    lastTap_ = now;
  }
  steer(input, direction);
  lastAngle_ = jet.angle;
  lastTime_ = now;
}

// A jet not flown before (a scene loaded): it has not moved yet.
void Autopilot::meet(const JetView& jet, double now) {
  jet_ = jet.pivot;
  lastOrigin_ = windowOrigin_ = jet.origin;
  lastAngle_ = jet.angle;
  lastTime_ = lastFlight_ = windowStart_ = now;
  held_ = heldFrames_ = 0;
}

// Whether the jet moves on, and how fast.
void Autopilot::watch(const JetView& jet, double now) {
  if (glm::dot(jet.origin - lastOrigin_, jet.forward) > 1e-4f) lastFlight_ = now;
  lastOrigin_ = jet.origin;
  if (now - windowStart_ >= kSpeedWindow) {
    const float flown = glm::dot(jet.origin - windowOrigin_, jet.forward);
    if (flown > 0) speed_ = static_cast<float>(flown / (now - windowStart_));
    windowOrigin_ = jet.origin;
    windowStart_ = now;
  }
}

// Steering held one way for a while: the angle turned since the hold settled
// (the jet takes the roll a step late) gives the rate, and the wrong way
// flips the sign; no roll at all means the input tried does not steer, so
// the other is tried.
void Autopilot::learn(const JetView& jet, double now) {
  if (held_ == 0 || heldFrames_ < kSettle) return;
  if (heldFrames_ == kSettle) {
    turned_ = 0;
    holdSince_ = now;
    return;
  }
  turned_ += angleBetween(lastAngle_, jet.angle) * static_cast<float>(held_);
  if (now - holdSince_ < kLearnTime) return;
  const float rate = static_cast<float>(turned_ / (now - holdSince_));
  if (std::fabs(rate) < kNoRoll) {
    channel_ = channel_ == Channel::Keys ? Channel::Pointer : Channel::Keys;
  } else {
    if (rate < 0) sign_ = -sign_;
    rollRate_ = std::fabs(rate);
  }
  turned_ = 0;
  holdSince_ = now;
}

// The way to roll now: the plan's move, or, holding the bin, back to its centre.
int Autopilot::aim(const JetView& jet) {
  const float speed = speed_ > 0 ? speed_ : 1.0f;
  const int move = planner_.plan(sight_, kHorizon, speed, rollRate_ * kRollShare);
  if (move != 0) return move;
  const float off = angleBetween(jet.angle, binAngle(binOf(jet.angle)));
  const float step = rollRate_ * (1.0f / 60.0f); // about one frame of roll
  return std::fabs(off) > std::max(0.5f * step, 0.05f * kBinWidth) ? (off > 0 ? 1 : -1) : 0;
}

void Autopilot::steer(InputState& input, int direction) {
  heldFrames_ = direction != 0 && direction == held_ ? heldFrames_ + 1 : (direction != 0 ? 1 : 0);
  held_ = direction;
  if (direction == 0) return;
  const bool raise = direction * sign_ > 0; // LeftArrow, or the left half of the screen
  if (channel_ == Channel::Keys) {
    input.keys[static_cast<int>(raise ? Key::LeftArrow : Key::RightArrow)] = true;
    return;
  }
  input.pointer = {static_cast<float>(input.screen.x) * (raise ? 0.25f : 0.75f),
                   static_cast<float>(input.screen.y) * 0.5f};
  input.pointerHeld = true;
}

} // namespace velora::autopilot
