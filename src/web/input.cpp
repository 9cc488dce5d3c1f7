/*
 * Gathers browser events into member state and turns that state into one InputState per frame. The
 * callbacks registered by the constructor run between frames and record what is held, where the
 * pointer is and what the sensors say; update() then polls the gamepads, merges the sources and
 * clears what counts for a single frame. setSizes() must be kept current, since positions are
 * converted as each event arrives. Just one instance can live at a time: orientation events go
 * through a single global pointer, and the destructor removes all html5.h listeners.
 */
#include "web/input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <glm/gtc/quaternion.hpp>

#include "web/page.h"

namespace velora::web {

namespace {
constexpr float kMouseAxisPerPixel = 0.1f; // "Mouse X" per pixel of motion, per frame
constexpr float kAttitudePerPixel = 0.25f; // degrees of emulated headset turn per pixel
constexpr float kStandardGravity = 9.80665f;
// Smaller deflections count as zero, so a stick that rests slightly off centre does not tilt.
// Larger ones are passed on without rescaling.
constexpr float kStickDeadZone = 0.15f;
// The Gamepad API's standard mapping.
constexpr int kPadA = 0, kPadB = 1, kPadStart = 9, kPadUp = 12, kPadDown = 13, kPadLeft = 14, kPadRight = 15;

// Compares the physical key code, not the character typed, so the keyboard layout does not matter.
// Gives -1 for keys that have no slot in keys_.
int keyIndex(const char* code) {
  static const std::pair<const char*, Key> keys[] = {{"ArrowLeft", Key::LeftArrow},
                                                     {"ArrowRight", Key::RightArrow},
                                                     {"ArrowUp", Key::UpArrow},
                                                     {"ArrowDown", Key::DownArrow},
                                                     {"Escape", Key::Escape}};
  for (const auto& [name, key] : keys)
    if (std::strcmp(code, name) == 0) return static_cast<int>(key);
  return -1;
}

// The screen's rotation from the device's natural orientation, degrees
// counter-clockwise (90: a phone turned to landscape with its top to the left).
EM_JS(int, screenAngle, (), {
  if (screen.orientation && typeof screen.orientation.angle == "number") return screen.orientation.angle;
  return typeof window.orientation == "number" ? window.orientation : 0;
});

Quat aboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }

// The result of these callbacks tells html5.h whether the event was consumed; true suppresses the
// browser's default action, such as scrolling on an arrow key.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  return static_cast<WebInput*>(self)->keyEvent(type, *e);
}
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  return static_cast<WebInput*>(self)->mouseEvent(type, *e);
}
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  return static_cast<WebInput*>(self)->touchEvent(type, *e);
}
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* self) {
  static_cast<WebInput*>(self)->motionEvent(*e);
  return false;
}
// deviceorientation by a listener of our own: html5.h turns a browser's
// "no sensor" (nulls) into an attitude of zeros.
WebInput* gListener = nullptr;
EM_JS(void, listenOrientation, (), {
  window.addEventListener(
      "deviceorientation",
      function(e) {
        // The type of null is "object", so a reading without a sensor fails this test and
        // realGyro_ stays false.
        if (typeof e.alpha == "number" && typeof e.beta == "number" && typeof e.gamma == "number")
          Module._velora_orientation(e.alpha, e.beta, e.gamma);
      },
      true);
});
} // namespace

// The script listener carries no user pointer, so it calls this exported function by its C name
// and the instance is found through gListener.
extern "C" EMSCRIPTEN_KEEPALIVE void velora_orientation(double alpha, double beta, double gamma) {
  if (gListener) gListener->orientationEvent(alpha, beta, gamma);
}

WebInput::WebInput() {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, this, true, onKey);
  emscripten_set_keyup_callback(window, this, true, onKey);
  emscripten_set_mousedown_callback(Page::kCanvas, this, true, onMouse);
  // Up and motion on the window: a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(window, this, true, onMouse);
  emscripten_set_mousemove_callback(window, this, true, onMouse);
  emscripten_set_touchstart_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_touchmove_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_touchend_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_touchcancel_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_devicemotion_callback(this, true, onMotion);
  gListener = this;
  listenOrientation();
}

WebInput::~WebInput() {
  // The orientation listener was added by script and is not among those removed below; with the
  // pointer cleared, its later events are ignored.
  gListener = nullptr;
  emscripten_html5_remove_all_event_listeners();
}

void WebInput::setSizes(glm::vec2 css, glm::ivec2 drawable) {
  // Both sizes are kept at 1 or more, so toPixels() never divides by zero.
  css_ = glm::max(css, glm::vec2(1.0f));
  drawable_ = glm::max(drawable, glm::ivec2(1));
}

// Scales page units to pixels and flips y. With a 400 by 200 page area and 800 by 400 pixels, the
// point (100, 50) becomes (200, 300).
glm::vec2 WebInput::toPixels(double x, double y) const {
  const glm::vec2 s = glm::vec2(drawable_) / css_;
  return {static_cast<float>(x) * s.x, static_cast<float>(drawable_.y) - static_cast<float>(y) * s.y};
}

// Also drops a tap that no frame has seen yet. The pointer position, the emulated headset angles
// and the sensor readings are kept.
void WebInput::releaseAll() {
  std::fill(std::begin(keys_), std::end(keys_), false);
  std::fill(std::begin(pad_), std::end(pad_), false);
  spaceRemote_ = padRemote_ = padEscape_ = false;
  button0_ = rightHeld_ = button0Down_ = false;
  pointerFinger_ = -1;
  tilt_.keyA = tilt_.keyD = false;
  fingers_.liftAll();
}

bool WebInput::takeHelpToggle() { return std::exchange(help_, false); }

bool WebInput::keyEvent(int type, const EmscriptenKeyboardEvent& e) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (const int k = keyIndex(e.code); k >= 0) {
    keys_[k] = down;
    return true;
  }
  if (std::strcmp(e.code, "Space") == 0) {
    spaceRemote_ = down;
    return true;
  }
  // A and D do not return true, so the browser still handles them as well.
  if (std::strcmp(e.code, "KeyA") == 0) tilt_.keyA = down;
  if (std::strcmp(e.code, "KeyD") == 0) tilt_.keyD = down;
  if (std::strcmp(e.code, "F1") == 0) {
    // Key repeat is ignored, so holding F1 toggles the help once.
    if (down && !e.repeat) help_ = true;
    return true;
  }
  return false;
}

bool WebInput::mouseEvent(int type, const EmscriptenMouseEvent& e) {
  pointer_ = toPixels(e.targetX, e.targetY);
  switch (type) {
  case EMSCRIPTEN_EVENT_MOUSEMOVE:
    // Several moves can arrive within one frame, so they are summed until update() takes the
    // total.
    mouseDx_ += static_cast<float>(e.movementX);
    if (rightHeld_) {
      // A drag of 40 pixels turns the view by 10 degrees. Pitch stops just short of straight up or
      // down.
      yaw_ += static_cast<float>(e.movementX) * kAttitudePerPixel;
      pitch_ = std::clamp(pitch_ + static_cast<float>(e.movementY) * kAttitudePerPixel, -89.0f, 89.0f);
    }
    return false;
  case EMSCRIPTEN_EVENT_MOUSEDOWN:
  case EMSCRIPTEN_EVENT_MOUSEUP: {
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (e.button == 0) {
      button0_ = down;
      button0Down_ = button0Down_ || down;
    }
    if (e.button == 2) rightHeld_ = down;
    return down; // no text selection or focus moves from game presses
  }
  default:
    return false;
  }
}

bool WebInput::touchEvent(int type, const EmscriptenTouchEvent& e) {
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The list also holds fingers that did not change in this event; handling those would repeat
    // their last action.
    if (!t.isChanged) continue;
    const glm::vec2 p = toPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      fingers_.down(t.identifier, p);
      // A second finger does not take over the pointer. Once the first has lifted, it takes a new
      // touch to become the pointer, even if others are still down.
      if (pointerFinger_ < 0) {
        pointerFinger_ = t.identifier;
        button0_ = button0Down_ = true;
        pointer_ = p;
      }
      continue;
    }
    // A cancelled touch is treated as a lift, so its finger cannot stay held.
    const bool known =
        type == EMSCRIPTEN_EVENT_TOUCHMOVE ? fingers_.move(t.identifier, p) : fingers_.up(t.identifier, p);
    if (!known) continue;
    if (t.identifier == pointerFinger_) pointer_ = p;
    if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
      if (t.identifier == pointerFinger_) {
        pointerFinger_ = -1;
        button0_ = false;
      }
    }
  }
  // Taken: no scrolling, zooming or mouse events made up from the touches.
  return true;
}

void WebInput::motionEvent(const EmscriptenDeviceMotionEvent& e) {
  // A reading the device does not have comes as NaN (emscripten 3.1.6 never
  // fills in supportedFields).
  if (!std::isfinite(e.accelerationIncludingGravityX) || !std::isfinite(e.accelerationIncludingGravityY) ||
      !std::isfinite(e.accelerationIncludingGravityZ))
    return;
  // The browser reports the push that holds the device up (lying face up:
  // z = +9.81); the engine reads the pull of gravity in g.
  const Vec3 device = -Vec3(static_cast<float>(e.accelerationIncludingGravityX),
                            static_cast<float>(e.accelerationIncludingGravityY),
                            static_cast<float>(e.accelerationIncludingGravityZ)) /
                      kStandardGravity;
  // Turns the vector from the device's axes to the screen's. At 90 degrees an upright phone reads
  // (-1, 0, 0), which becomes (0, -1, 0): down on the screen.
  tilt_.sensed(aboutZ(static_cast<float>(screenAngle())) * device);
}

void WebInput::orientationEvent(double alpha, double beta, double gamma) {
  // Nothing sets this back, so after the first real reading update() ignores the attitude made by
  // dragging.
  realGyro_ = true;
  // The device's attitude against the earth, rotations z-x'-y'' by alpha,
  // beta and gamma; then the screen's frame instead of the device's.
  const Quat device = aboutZ(static_cast<float>(alpha)) *
                      glm::angleAxis(glm::radians(static_cast<float>(beta)), Vec3(1, 0, 0)) *
                      glm::angleAxis(glm::radians(static_cast<float>(gamma)), Vec3(0, 1, 0));
  // The inverse screen turn is on the right because it applies first: screen axes to device axes,
  // then device to earth.
  attitude_ = glm::normalize(device * aboutZ(-static_cast<float>(screenAngle())));
}

void WebInput::pollGamepads() {
  // Pad state is rebuilt from nothing on each poll, so a pad that is unplugged releases its
  // buttons.
  std::fill(std::begin(pad_), std::end(pad_), false);
  padRemote_ = padEscape_ = false;
  tilt_.stickX = 0.0f;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  for (int i = 0, n = emscripten_get_num_gamepads(); i < n; ++i) {
    EmscriptenGamepadEvent g;
    if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
    // Buttons that a pad does not have count as released.
    auto held = [&](int b) { return b < g.numButtons && g.digitalButton[b]; };
    padRemote_ = padRemote_ || held(kPadA);
    padEscape_ = padEscape_ || held(kPadB) || held(kPadStart);
    pad_[static_cast<int>(Key::UpArrow)] |= held(kPadUp);
    pad_[static_cast<int>(Key::DownArrow)] |= held(kPadDown);
    pad_[static_cast<int>(Key::LeftArrow)] |= held(kPadLeft);
    pad_[static_cast<int>(Key::RightArrow)] |= held(kPadRight);
    // The first pad whose stick is past the dead zone wins: with -0.1 on one and 0.6 on the next,
    // the tilt is 0.6.
    if (g.numAxes > 0 && std::fabs(g.axis[0]) >= kStickDeadZone && tilt_.stickX == 0.0f)
      tilt_.stickX = std::clamp(static_cast<float>(g.axis[0]), -1.0f, 1.0f);
  }
}

void WebInput::update(InputState& out, float dt) {
  pollGamepads();
  // Keyboard and pad are stored apart and joined here, so releasing a key does not release the
  // same direction held on a pad.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    out.keys[static_cast<std::size_t>(k)] = keys_[k] || pad_[k];
  out.keys[static_cast<std::size_t>(Key::Escape)] =
      out.keys[static_cast<std::size_t>(Key::Escape)] || padEscape_;
  out.remote = spaceRemote_ || padRemote_;
  out.pointer = pointer_;
  out.pointerHeld = button0_ || button0Down_;
  // Cleared after it has been read, so a tap that is already over is held for exactly this frame.
  button0Down_ = false;
  // 30 pixels of motion since the last frame give 3.0; the reset makes a still mouse read 0.
  out.mouseX = mouseDx_ * kMouseAxisPerPixel;
  mouseDx_ = 0.0f;
  out.screen = drawable_;

  out.accel = tilt_.frame(dt);
  out.gyro = realGyro_ ? attitude_ : eulerToQuat(Vec3(pitch_, yaw_, 0.0f));

  fingers_.frame(out.touches);
}

} // namespace velora::web
