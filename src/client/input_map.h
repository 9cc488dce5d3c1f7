#pragma once
// The client's input events to the engine's input state, the same for every
// front-end:
//   keyboard   arrows, Escape; Space is the remote button; A and D tilt the
//              emulated accelerometer
//   mouse      pointer and button 0; its motion gives the "Mouse X" axis;
//              dragging with the right button turns the emulated headset (the
//              head's view; the gyroscope reports the attitude that shows it)
//   touch      touches with their phases; the first finger is also the pointer
//              and button 0, so a tap presses a 3D button (with touchFromMouse,
//              the left button is one finger more)
//   sensors    the accelerometer and the gyroscope once they report, else the
//              emulated ones
//   controller the D-pad is the arrow keys, B and Start are Escape, the left
//              stick tilts the accelerometer
// Enter and controller A go to the focus navigator (navigationOf): a press on
// the highlighted button, or the remote button. A press of button 0 shorter
// than a frame is still held for one frame, so that it presses.
#include <array>
#include <cstdint>
#include <optional>

#include "client/events.h"
#include "platform/fingers.h"
#include "platform/input.h"
#include "platform/tilt.h"

namespace velora::client {

// A stick's axis reads as centred up to here.
inline constexpr float kStickDeadZone = 0.15f;

struct InputOptions {
  bool touchFromMouse = false;
};

// What an event means to the focus navigator: move the highlight, the confirm
// button of the keyboard (Enter) or of a controller (A) going down or up,
// Space going down or up (the remote button, unless the scene gives it a
// button of its own), or a click or touch (which hides the highlight).
struct NavAction {
  enum class Kind { Move, Confirm, Space, PointerUsed };
  enum class Confirmer { Keyboard, Controller };
  Kind kind = Kind::Move;
  glm::vec2 direction{0.0f}; // a move: a unit step on the screen, y up
  Confirmer by = Confirmer::Keyboard;
  bool down = true;
  bool repeat = false;
};

std::optional<NavAction> navigationOf(const InputEvent& event);

class InputMap {
public:
  explicit InputMap(InputOptions options = {}) : options_(options) {}

  // Sizes: the window (page) in its own units, and its pixels; they differ on
  // high-density screens. The engine sees pixels, origin bottom-left.
  void setSizes(glm::vec2 window, glm::ivec2 drawable);
  glm::vec2 toPixels(glm::vec2 position) const;
  void handle(const InputEvent& event);
  // What the next frame sees; `dt` is real time since the last call.
  void update(InputState& out, float dt);
  // Forgets everything held (focus lost: no key stays stuck).
  void releaseAll();
  // The input the player used last: a key or mouse button, a finger, or a
  // controller's button or stick. Keyboard and mouse until one is used.
  InputKind inUse() const { return inUse_; }

private:
  void key(const KeyEvent& e);
  void mouseMove(const MouseMoveEvent& e);
  void mouseButton(const MouseButtonEvent& e);
  void finger(const FingerEvent& e);
  void padButton(const PadButtonEvent& e);
  void padAxis(const PadAxisEvent& e);

  static constexpr int kKeys = static_cast<int>(Key::Count);
  InputOptions options_;
  InputKind inUse_ = InputKind::KeyboardMouse;
  glm::vec2 window_{800.0f, 480.0f};
  glm::ivec2 drawable_{800, 480};
  std::array<bool, kKeys> keys_{}, pad_{};
  bool spaceRemote_ = false, padEscape_ = false;
  glm::vec2 pointer_{0.0f};
  bool button0_ = false, rightHeld_ = false;
  bool button0Down_ = false; // went down since the last frame
  std::optional<std::int64_t> pointerFinger_;
  float mouseDx_ = 0.0f;
  Fingers fingers_;
  Tilt tilt_;
  bool realGyro_ = false;
  Quat attitude_{1.0f, 0.0f, 0.0f, 0.0f};
  float yaw_ = 0.0f, pitch_ = 0.0f; // the emulated head, degrees
};

} // namespace velora::client
