/*
 * Turns a stream of SDL events into one input snapshot per frame. handle() only stores state as
 * events arrive; update() then merges keyboard and controller, scales the mouse travel gathered
 * since the last call and fills the engine's InputState, so pending events must be handled before
 * it. Held buttons stay set between frames until their release event or releaseAll(), while mouse
 * travel is used up by one update(). setSizes() has to follow every window change, because each
 * pointer and finger position is converted with the sizes it stored.
 */
#include "desktop/input_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velora::desktop {

namespace {
constexpr float kMouseAxisPerPixel = 0.1f; // "Mouse X" per pixel of motion, per frame
constexpr float kAttitudePerPixel = 0.25f; // degrees of emulated headset turn per pixel
constexpr float kStandardGravity = 9.80665f;
// The emulated finger shares one table with SDL's own fingers, so its id must be one that no real
// finger uses.
constexpr SDL_FingerID kMouseFinger = -1;
// About 0.49 of full travel, well above the 0.15 dead zone of the tilt stick, so a drifting stick
// does not take over from the keyboard.
constexpr int kStickInUse = 16000; // a stick pushed this far (of 32767) is the controller in use

// Returns -1 for a key without a slot; the caller must test for that before it indexes keys_.
int keyIndex(SDL_Scancode s) {
  switch (s) {
  case SDL_SCANCODE_LEFT:
    return static_cast<int>(Key::LeftArrow);
  case SDL_SCANCODE_RIGHT:
    return static_cast<int>(Key::RightArrow);
  case SDL_SCANCODE_UP:
    return static_cast<int>(Key::UpArrow);
  case SDL_SCANCODE_DOWN:
    return static_cast<int>(Key::DownArrow);
  case SDL_SCANCODE_ESCAPE:
    return static_cast<int>(Key::Escape);
  default:
    return -1;
  }
}

// Gives the same slots as the arrow keys, but the caller stores them in pad_, so releasing the
// D-pad leaves an arrow key held on the keyboard alone.
int padIndex(Uint8 b) {
  switch (b) {
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    return static_cast<int>(Key::LeftArrow);
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    return static_cast<int>(Key::RightArrow);
  case SDL_CONTROLLER_BUTTON_DPAD_UP:
    return static_cast<int>(Key::UpArrow);
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    return static_cast<int>(Key::DownArrow);
  default:
    return -1;
  }
}
} // namespace

InputMapper::InputMapper(InputOptions options) : options_(options) {}

InputMapper::~InputMapper() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Sizes are kept at 1 or more, since toPixels() divides by the window size and a zero would spoil
// every position.
void InputMapper::setSizes(glm::ivec2 window, glm::ivec2 drawable) {
  window_ = glm::max(window, glm::ivec2(1));
  drawable_ = glm::max(drawable, glm::ivec2(1));
}

// Scales to drawable pixels and flips y. With an 800x480 window and a 1600x960 drawable the scale
// is 2, so (100, 50) becomes (200, 860).
glm::vec2 InputMapper::toPixels(float x, float y) const {
  const glm::vec2 s = glm::vec2(drawable_) / glm::vec2(window_);
  return {x * s.x, static_cast<float>(drawable_.y) - y * s.y};
}

// Clears what is held down. The pointer, the view angles and the gyroscope attitude stay, because
// they are positions and have no release event to miss.
void InputMapper::releaseAll() {
  std::fill(std::begin(keys_), std::end(keys_), false);
  std::fill(std::begin(pad_), std::end(pad_), false);
  spaceRemote_ = padEscape_ = false;
  button0_ = rightHeld_ = false;
  tilt_.keyA = tilt_.keyD = false;
  fingers_.liftAll();
}

// Presses count and releases do not: letting go of a key after picking up the controller must not
// switch the kind back.
void InputMapper::noteInUse(const SDL_Event& e) {
  switch (e.type) {
  case SDL_KEYDOWN:
    inUse_ = InputKind::KeyboardMouse;
    break;
  case SDL_MOUSEBUTTONDOWN: // SDL also reports a touch as the mouse: that one is the finger's
    if (e.button.which != SDL_TOUCH_MOUSEID) inUse_ = InputKind::KeyboardMouse;
    break;
  case SDL_FINGERDOWN:
    inUse_ = InputKind::Touch;
    break;
  case SDL_CONTROLLERBUTTONDOWN:
    inUse_ = InputKind::Controller;
    break;
  case SDL_CONTROLLERAXISMOTION:
    if (std::abs(static_cast<int>(e.caxis.value)) > kStickInUse) inUse_ = InputKind::Controller;
    break;
  default:
    break;
  }
}

void InputMapper::handle(const SDL_Event& e) {
  noteInUse(e);
  switch (e.type) {
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    const bool down = e.type == SDL_KEYDOWN;
    if (const int k = keyIndex(e.key.keysym.scancode); k >= 0) keys_[k] = down;
    if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) spaceRemote_ = down;
    if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) keys_[static_cast<int>(Key::Escape)] = down;
    if (e.key.keysym.scancode == SDL_SCANCODE_A) tilt_.keyA = down;
    if (e.key.keysym.scancode == SDL_SCANCODE_D) tilt_.keyD = down;
    break;
  }
  case SDL_MOUSEMOTION:
    // The pointer also follows the mouse events SDL makes from a touch, but the relative motion
    // below leaves them out, so a finger does not turn the view.
    pointer_ = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    if (e.motion.which != SDL_TOUCH_MOUSEID) {
      // Several motion events can arrive in one frame, so they are summed: 4, 5 and 1 pixels make
      // 10, which update() reports as 1.0.
      mouseDx_ += static_cast<float>(e.motion.xrel);
      if (rightHeld_) {
        yaw_ += static_cast<float>(e.motion.xrel) * kAttitudePerPixel;
        // Pitch stops short of straight up and down, while yaw may run past a full turn. A drag of
        // 100 pixels turns the view by 25 degrees.
        pitch_ = std::clamp(pitch_ + static_cast<float>(e.motion.yrel) * kAttitudePerPixel, -89.0f, 89.0f);
      }
      if (options_.touchFromMouse && button0_) fingers_.move(kMouseFinger, pointer_);
    }
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    pointer_ = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (e.button.button == SDL_BUTTON_LEFT) {
      button0_ = down;
      if (options_.touchFromMouse && e.button.which != SDL_TOUCH_MOUSEID) {
        if (down)
          fingers_.down(kMouseFinger, pointer_);
        else
          fingers_.up(kMouseFinger, pointer_);
      }
    }
    if (e.button.button == SDL_BUTTON_RIGHT) rightHeld_ = down;
    break;
  }
  case SDL_FINGERDOWN:
    // SDL gives finger positions as fractions of the window, so they are scaled to window
    // coordinates first: 0.5 of 800 is 400.
    fingers_.down(e.tfinger.fingerId, toPixels(e.tfinger.x * static_cast<float>(window_.x),
                                               e.tfinger.y * static_cast<float>(window_.y)));
    break;
  case SDL_FINGERMOTION:
    fingers_.move(e.tfinger.fingerId, toPixels(e.tfinger.x * static_cast<float>(window_.x),
                                               e.tfinger.y * static_cast<float>(window_.y)));
    break;
  case SDL_FINGERUP:
    fingers_.up(e.tfinger.fingerId, toPixels(e.tfinger.x * static_cast<float>(window_.x),
                                             e.tfinger.y * static_cast<float>(window_.y)));
    break;
  case SDL_CONTROLLERDEVICEADDED:
    // In this event `which` is a device index, but in the removal event it is an instance id; the
    // two must not be compared. A controller that fails to open is left out.
    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
      controllers_.push_back(c);
      if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
      if (SDL_GameControllerHasSensor(c, SDL_SENSOR_GYRO))
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_GYRO, SDL_TRUE);
    }
    break;
  case SDL_CONTROLLERDEVICEREMOVED:
    std::erase_if(controllers_, [&](SDL_GameController* c) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
      SDL_GameControllerClose(c);
      return true;
    });
    break;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP: {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
      padEscape_ = down;
    if (const int k = padIndex(e.cbutton.button); k >= 0) pad_[k] = down;
    break;
  }
  case SDL_CONTROLLERAXISMOTION:
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      // Division can give slightly less than -1 for -32768, hence the clamp. The dead zone is cut
      // without rescaling: 4000 gives 0.12 and becomes 0, while 16384 stays at 0.5.
      tilt_.stickX = std::fabs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    }
    break;
  case SDL_CONTROLLERSENSORUPDATE:
    if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
      // SDL reports metres per second squared; the division makes a controller at rest read about
      // 1 in length.
      tilt_.sensed(Vec3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]) / kStandardGravity);
    } else if (e.csensor.sensor == SDL_SENSOR_GYRO) {
      // From the first gyroscope report on, update() uses the controller's attitude and the view
      // dragged with the mouse no longer counts.
      realGyro_ = true;
      // Angular velocity in radians per second; integrated per event at the
      // controller's report rate (about 1/250 s).
      const Vec3 w(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
      const float angle = glm::length(w) / 250.0f;
      // A zero rate has no axis, and normalizing it would fill the attitude with NaN. Multiplying
      // on the right applies the turn in the controller's own axes; 2.5 radians per second adds
      // 0.01 radians per event.
      if (angle > 0.0f) attitude_ = glm::normalize(attitude_ * glm::angleAxis(angle, glm::normalize(w)));
    }
    break;
  default:
    break;
  }
}

void InputMapper::update(InputState& out, float dt) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    out.keys[static_cast<std::size_t>(k)] = keys_[k] || pad_[k];
  out.keys[static_cast<std::size_t>(Key::Escape)] =
      out.keys[static_cast<std::size_t>(Key::Escape)] || padEscape_;
  out.remote = spaceRemote_;
  out.pointer = pointer_;
  out.pointerHeld = button0_;
  out.mouseX = mouseDx_ * kMouseAxisPerPixel;
  // Without this reset the same motion would be reported again in every later frame.
  mouseDx_ = 0.0f;
  out.screen = drawable_;

  out.accel = tilt_.frame(dt);
  // The emulated head is a phone in a headset: it reports the attitude that
  // shows as the head's view.
  out.gyro = realGyro_ ? attitude_ : attitudeShowing(eulerToQuat(Vec3(pitch_, yaw_, 0.0f)));

  fingers_.frame(out.touches);
}

} // namespace velora::desktop
