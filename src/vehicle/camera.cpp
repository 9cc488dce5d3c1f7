#include "vehicle/camera.h"

#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::vehicle {

namespace {
constexpr const char* kTarget = "camfollow";
constexpr const char* kShakeParam = "shakeon";
constexpr float kShakeTime = 0.5f; // seconds; the shake ends on the first frame above
constexpr float kViewA = 0;        // the camera views of gameonn.cammode
constexpr float kViewB = 1;
const Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
} // namespace

void camfollow::update() {
  camfollow = find(kTarget);
  if (camfollow) self().setPosition(camfollow.position());
}

void camshake::start() {
  tim = 0;
  state().camshake.camshake = false;
}

void camshake::update() {
  if (!state().camshake.camshake) return;
  animator.setBool(kShakeParam, true);
  tim = tim + deltaTime();
  if (tim > kShakeTime) {
    tim = 0;
    state().camshake.camshake = false;
    animator.setBool(kShakeParam, false);
  }
}

// An empty target is a failed frame: the object keeps its orientation.
void lookat::update() {
  if (lookk) self().lookAt(lookk.position());
}

void camchoice::start() {
  if (state().gameonn.cammode == kViewB && close) self().setLocalPosition(close.localPosition());
}

void selectcam::start() { state().gameonn.cammode = prefs().get(keys::cammode); }

// The colour follows the stored key, not the class-level field.
void selectcam::update() {
  const float stored = prefs().get(keys::cammode);
  if (stored == kViewA) self().setColor(kWhite);
  if (stored == kViewB) self().setColor(kYellow);
}

void selectcam::onRelease() {
  float& view = state().gameonn.cammode;
  if (view == kViewA)
    view = kViewB;
  else if (view == kViewB)
    view = kViewA;
  else
    return;
  prefs().set(keys::cammode, view);
}

} // namespace velora::vehicle
