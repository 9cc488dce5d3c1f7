#pragma once
// The browser's input to the engine's input state, through html5.h.
//   touch        touches with their phases; the first finger is also the
//                pointer and button 0, so a tap presses the 3D buttons
//   accelerometer  devicemotion's acceleration with gravity, in g, turned to
//                the screen's current orientation, signed as the engine reads it
//                (lying face up reads z = -1)
//   gyroscope    deviceorientation's attitude, turned to the screen likewise
//   keyboard     arrows, Escape; Space is the remote button; A and D tilt the
//                emulated accelerometer when the device has none
//   pointer      mouse position and button 0; its motion is the "Mouse X" axis;
//                dragging with the right button turns the emulated headset
//   gamepads     (the Gamepad API's standard mapping) A is the remote button,
//                the D-pad the arrow keys, B and Start are Escape, the left
//                stick tilts the emulated accelerometer
#include <map>

#include <glm/glm.hpp>

#include "platform/fingers.h"
#include "platform/input.h"
#include "platform/tilt.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenDeviceMotionEvent;

namespace velora::web {

class WebInput {
public:
  // Listens on the canvas and the window from now on.
  WebInput();
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // The canvas in the page's units and in pixels; the engine sees pixels,
  // origin bottom-left.
  void setSizes(glm::vec2 css, glm::ivec2 drawable);
  // What the next frame sees; `dt` is real time since the last call.
  void update(InputState& out, float dt);
  // Forgets everything held (the page hidden: no key stays stuck).
  void releaseAll();
  // F1 went down since the last call (the controls on screen).
  bool takeHelpToggle();

  bool keyEvent(int type, const EmscriptenKeyboardEvent& e);
  bool mouseEvent(int type, const EmscriptenMouseEvent& e);
  bool touchEvent(int type, const EmscriptenTouchEvent& e);
  void motionEvent(const EmscriptenDeviceMotionEvent& e);
  // deviceorientation's angles, degrees.
  void orientationEvent(double alpha, double beta, double gamma);

private:
  glm::vec2 toPixels(double x, double y) const;
  void pollGamepads();

  glm::vec2 css_{800.0f, 480.0f};
  glm::ivec2 drawable_{800, 480};
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool pad_[static_cast<int>(Key::Count)] = {};
  bool spaceRemote_ = false, padRemote_ = false, padEscape_ = false;
  glm::vec2 pointer_{0.0f};
  bool button0_ = false, rightHeld_ = false;
  // Button 0 went down since the last frame: a tap shorter than a frame is
  // still held for one frame, so that it presses.
  bool button0Down_ = false;
  long pointerFinger_ = -1; // the finger that is the pointer, -1 none
  float mouseDx_ = 0.0f;
  Fingers fingers_;
  bool help_ = false;
  // Sensors: real ones once they report, else emulated.
  Tilt tilt_;
  bool realGyro_ = false;
  Quat attitude_{1.0f, 0.0f, 0.0f, 0.0f};
  float yaw_ = 0.0f, pitch_ = 0.0f;
};

} // namespace velora::web
