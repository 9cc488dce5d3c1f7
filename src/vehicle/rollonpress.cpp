/*
 * Turns the object once a frame while a run is on, by input branches chosen from shared state. The
 * branches pair a roll of the object with a change of turnspeed, the yaw that the model shows a
 * frame later. The pointer branch also keeps a direction between frames, so it rolls on while the
 * pointer rests.
 */
#include "vehicle/rollonpress.h"

#include "platform/engine.h"
#include "state/fields.h"
#include "vehicle/controlmethods.h"
#include "vehicle/steering.h"

namespace velora::vehicle {

namespace {
constexpr float kAngularDrag = 10;
constexpr float kTiltRoll = -12;     // degrees per frame per unit of accelerometer x
constexpr float kRollRate = 100;     // degrees per second
constexpr float kFastRollRate = 200; // degrees per second, method 3
constexpr float kYawCap = 20;
} // namespace

void rollonpress::roll(float degrees) const { self().rotate({0, 0, degrees}, Space::Self); }

void rollonpress::start() { turnspeed = 0; }

void rollonpress::update() {
  if (!state().gameonn.gamerun) return;
  self().setAngularDrag(kAngularDrag);
  const float a = input().acceleration().x;
  screenwidth = static_cast<float>(input().screenWidth() / 2);
  jet.setLocalEulerAngles({0, turnspeed, 0});
  // Runs before the input, so a held Right Arrow gains 0.2 a frame: 1.2 decays to 0.2 and steps to
  // 1.4.
  steering::decay(turnspeed);

  const float dt = deltaTime();
  const float control = state().rollonpress.joycontrol;
  if (control == method::kRemote) {
    if (state().gameonn.newconlt == method::kAccelerometer) {
      roll(kTiltRoll * a);
      // Set outright rather than stepped, so the tilt yaw knows no cap and drops what decay left.
      turnspeed = dt * a * steering::kTiltYaw;
      engine().setCursorVisible(true);
    }
    if (state().gameonn.newconlt == method::kPointerAxis) pointerAxis();
    if (input().key(Key::LeftArrow)) {
      roll(kRollRate * dt);
      steering::yawLeft(turnspeed, kYawCap);
    }
    if (input().key(Key::RightArrow)) {
      roll(-kRollRate * dt);
      steering::yawRight(turnspeed, kYawCap);
    }
  }
  if (control == method::kScreenHalves && input().pointerHeld()) {
    // A pointer exactly at the middle turns neither way.
    if (input().pointer().x > screenwidth) {
      roll(-kRollRate * dt);
      steering::yawRight(turnspeed, kYawCap);
    }
    if (input().pointer().x < screenwidth) {
      roll(kRollRate * dt);
      steering::yawLeft(turnspeed, kYawCap);
    }
  }
  if (control == method::kFastArrows) {
    if (input().key(Key::LeftArrow)) {
      roll(kFastRollRate * dt);
      steering::yawLeft(turnspeed, kYawCap);
    }
    if (input().key(Key::RightArrow)) {
      roll(-kFastRollRate * dt);
      steering::yawRight(turnspeed, kYawCap);
    }
  }
}

// The roll goes on in the last direction set; a new direction counts from the
// next frame. Motion to the right yaws the model left, unlike Right Arrow.
void rollonpress::pointerAxis() {
  engine().setCursorVisible(false);
  roll(speed2 * kRollRate * deltaTime());
  const float axis = input().axis("Mouse X");
  if (axis > steering::kAxisDeadZone) {
    speed2 = -1;
    steering::yawLeft(turnspeed, kYawCap);
  }
  if (axis < -steering::kAxisDeadZone) {
    speed2 = 1;
    steering::yawRight(turnspeed, kYawCap);
  }
  const float x = input().pointer().x;
  // At the screen's edges the pointer may have no room to move on, so the edge itself sets the
  // direction, overruling the motion read above.
  if (x <= 1) speed2 = 1;
  if (x >= static_cast<float>(input().screenWidth()) - steering::kRightEdge) speed2 = -1;
}

} // namespace velora::vehicle
