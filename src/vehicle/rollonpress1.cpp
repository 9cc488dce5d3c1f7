/*
 * Slides the object sideways once a frame while a run is on, with the input branches chosen by its
 * own control value and by the shared newconlt. The slides go along with changes of turnspeed,
 * which the model shows on the next frame. The height is held in its band before anything else,
 * whether a run is on or not.
 */
#include "platform/engine.h"
#include "state/fields.h"
#include "vehicle/controlmethods.h"
#include "vehicle/rollonpress.h"
#include "vehicle/steering.h"

namespace velora::vehicle {

namespace {
constexpr float kTop = 2; // the band of the local height
constexpr float kBottom = -2;
constexpr float kTiltSlide = -5;    // units per frame per unit of accelerometer x
constexpr float kSlideStep = 0.1f;  // the slide direction's size
constexpr float kRate = 100;        // of the slide step, per second
constexpr float kRemoteYawCap = 40; // method 0
constexpr float kScreenYawCap = 20; // method 1
} // namespace

void rollonpress1::slide(float x) const { self().translate({x, 0, 0}, Space::Self); }

// Works on the local position, so the band is relative to the parent; a height of 2.5 becomes 2
// and x and z stay.
void rollonpress1::clampHeight() const {
  Vec3 p = self().localPosition();
  if (p.y >= kTop) self().setLocalPosition({p.x, kTop, p.z});
  p = self().localPosition();
  if (p.y <= kBottom) self().setLocalPosition({p.x, kBottom, p.z});
}

void rollonpress1::start() { turnspeed = 0; }

void rollonpress1::update() {
  clampHeight();
  if (!state().gameonn.gamerun) return;
  const float a = input().acceleration().x;
  screenwidth = static_cast<float>(input().screenWidth() / 2);
  jet.setLocalEulerAngles({0, turnspeed, 0});
  // Comes after the model is set, so the model shows the yaw before this frame's decay and input.
  steering::decay(turnspeed);

  const float dt = deltaTime();
  const float control = state().rollonpress1.joycontrol;
  if (control == method::kRemote) {
    if (state().gameonn.newconlt == method::kAccelerometer) {
      slide(kTiltSlide * a);
      turnspeed = dt * a * steering::kTiltYaw;
      engine().setCursorVisible(true);
    }
    if (state().gameonn.newconlt == method::kPointerAxis) pointerAxis();
    if (input().key(Key::LeftArrow)) {
      // 0.1 times 100 makes 10 units per second, or 0.2 units in a frame of 0.02 s.
      slide(-kSlideStep * kRate * dt);
      steering::yawLeft(turnspeed, kRemoteYawCap);
    }
    if (input().key(Key::RightArrow)) {
      slide(kSlideStep * kRate * dt);
      steering::yawRight(turnspeed, kRemoteYawCap);
    }
  }
  // Nothing writes rollonpress1.joycontrol; the screen halves are kept for a
  // scene that sets it.
  if (control == method::kScreenHalves && input().pointerHeld()) {
    if (input().pointer().x > screenwidth) {
      slide(kSlideStep * kRate * dt);
      steering::yawRight(turnspeed, kScreenYawCap);
    }
    if (input().pointer().x < screenwidth) {
      slide(-kSlideStep * kRate * dt);
      steering::yawLeft(turnspeed, kScreenYawCap);
    }
  }
}

void rollonpress1::pointerAxis() {
  engine().setCursorVisible(false);
  // speed2 already holds the step's size and sign; while it is 0 nothing slides until the pointer
  // moves or touches an edge.
  slide(speed2 * kRate * deltaTime());
  const float axis = input().axis("Mouse X");
  if (axis > steering::kAxisDeadZone) {
    speed2 = -kSlideStep;
    steering::yawLeft(turnspeed, kRemoteYawCap);
  }
  if (axis < -steering::kAxisDeadZone) {
    speed2 = kSlideStep;
    steering::yawRight(turnspeed, kRemoteYawCap);
  }
  const float x = input().pointer().x;
  if (x <= 1) speed2 = kSlideStep;
  if (x >= static_cast<float>(input().screenWidth()) - steering::kRightEdge) speed2 = -kSlideStep;
}

} // namespace velora::vehicle
