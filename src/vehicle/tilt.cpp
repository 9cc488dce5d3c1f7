/*
 * Two ways to steer: one turns the object by the phone's tilt, the other flies it forward and
 * turns it by keys. Both scale by the frame time and do nothing without a run.
 */
#include "vehicle/tilt.h"

#include "platform/engine.h"
#include "state/fields.h"

namespace velora::vehicle {

namespace {
constexpr float kJetSpeed = 200; // units per second
constexpr float kTurnRate = 80;  // degrees per second
} // namespace

void tilt::update() {
  if (!state().gameonn.gamerun) return;
  const float a = input().acceleration().x;
  self().rotate({0, deltaTime() * a * static_cast<float>(speed), 0}, Space::Self);
}

void gyrocontrol::start() { state().gyrocontrol.jetspeed = kJetSpeed; }

void gyrocontrol::update() {
  // Exactly 1 is required, so slow motion stops the flight as a pause does.
  if (!state().gameonn.gameonn || !state().gameonn.gamerun || engine().settings().timeScale != 1) return;
  const float dt = deltaTime();
  self().translate({0, 0, state().gyrocontrol.jetspeed * dt}, Space::Self);
  if (input().key(Key::UpArrow)) self().rotate({-kTurnRate * dt, 0, 0}, Space::Self);
  if (input().key(Key::DownArrow)) self().rotate({kTurnRate * dt, 0, 0}, Space::Self);
  if (input().key(Key::LeftArrow)) self().rotate({0, -kTurnRate * dt, 0}, Space::Self);
  if (input().key(Key::RightArrow)) self().rotate({0, kTurnRate * dt, 0}, Space::Self);
}

} // namespace velora::vehicle
