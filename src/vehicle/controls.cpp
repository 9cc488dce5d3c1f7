#include "vehicle/controls.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::vehicle {

namespace {
const Color kSelected{1, 1, 0, 0.5f};
const Color kUnselected{1, 1, 1, 1};
constexpr float kTouchDistance = 10; // units from the camera
constexpr float kForce = 200;        // per pixel of motion, per second
constexpr float kTorque = -10;       // per pixel of horizontal motion, per second
} // namespace

void playercontrolA::start() { state().rollonpress.joycontrol = prefs().get(keys::controls); }

void playercontrolA::select() {
  self().setClip(sound.name);
  self().play();
  state().rollonpress.joycontrol = num;
  prefs().set(keys::controls, state().rollonpress.joycontrol);
  prefs().save();
}

void playercontrolA::onPress() { select(); }

void playercontrolA::onRelease() { engine().loadScene(lev); }

// The remote button acts on every such button in the scene: the last one to
// run is the one selected.
void playercontrolA::update() {
  if (input().remoteDown()) select();
  if (input().remoteUp()) engine().loadScene(lev);
  self().setColor(state().rollonpress.joycontrol == num ? kSelected : kUnselected);
}

void movetowardtouch::update() {
  const std::vector<Touch>& touches = input().touches();
  if (touches.empty()) return;
  const Touch& touch = touches.front();
  if (touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Stationary) return;
  const Vec3 target = engine().screenToWorld({touch.position.x, touch.position.y, kTouchDistance});
  self().setPosition(lerp(self().position(), target, deltaTime()));
}

void mousedown::update() {
  if (!input().pointerHeld()) return;
  const glm::vec2 pointer = input().pointer();
  if (!input().pointerDown() && pointer.y != 0 && lastMousePosition.y != 0) {
    const float dx = pointer.x - lastMousePosition.x;
    const float dy = pointer.y - lastMousePosition.y;
    const float dt = deltaTime();
    self().addForce(Vec3(dx, dy, 0) * kForce * dt);
    self().addTorque(Vec3(0, 0, dx) * kTorque * dt);
  }
  lastMousePosition = Vec3(pointer, 0);
}

} // namespace velora::vehicle
