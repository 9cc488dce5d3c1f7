#pragma once
// The client's input events to the engine's input state, the same for every
// front-end:
//   keyboard   arrows, Escape; Space is the remote button; A and D tilt the
//              emulated accelerometer. Steering (the left and right arrows),
//              the remote button and Escape are the player's bindings
//              (bind()): a key bound to one of them does only that
//   mouse      pointer and button 0; its motion gives the "Mouse X" axis;
//              dragging with the right button turns the emulated headset (the
//              head's view; the gyroscope reports the attitude that shows it)
//   touch      touches with their phases; the fingers are also the pointer
//              and button 0, held while any is down and where the one down
//              longest is, so a tap presses a 3D button (with touchFromMouse,
//              the left button is one finger more)
//   sensors    the accelerometer and the gyroscope once they report, else the
//              emulated ones
//   controller the D-pad is the arrow keys, B and Start are Escape, the left
//              stick tilts the accelerometer
// Enter and controller A go to the focus navigator (navigationOf): a press on
// the highlighted button, or the remote button. A key, a controller's button
// or button 0 pressed and let go between two frames is still held in the
// next one, so that it presses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/events.h"
#include "platform/fingers.h"
#include "platform/input.h"
#include "platform/player_options.h"
#include "platform/tilt.h"

namespace velora::client {

// A stick's axis reads as centred up to here.
inline constexpr float kStickDeadZone = 0.15f;

// A key or button as the frames see it: held in a frame when it is down, or
// when it went down since the last frame however soon it came up.
class FrameButton {
public:
  void set(bool down) {
    held_ = down;
    pressed_ = pressed_ || down;
  }
  // Whether the coming frame sees it held; it starts the next frame's count.
  bool take() {
    const bool held = held_ || pressed_;
    pressed_ = false;
    return held;
  }
  bool held() const { return held_; }

private:
  bool held_ = false, pressed_ = false;
};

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

// `remoteKey`: the key bound to the remote button (the Space of Kind::Space).
std::optional<NavAction> navigationOf(const InputEvent& event, KeyCode remoteKey = KeyCode::Space);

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
  // The keys of the player's bindings (PlayerOptions::keys); what was held
  // is let go.
  void bind(const std::array<std::string, kKeyActions>& keys);
  // The key bound to an action, and the action a key is bound to, if any (a
  // remote's Back is always Escape).
  KeyCode keyOf(KeyAction action) const;
  std::optional<KeyAction> actionOf(KeyCode key) const;

private:
  void key(const KeyEvent& e);
  void mouseMove(const MouseMoveEvent& e);
  void mouseButton(const MouseButtonEvent& e);
  void finger(const FingerEvent& e);
  void padButton(const PadButtonEvent& e);
  void padAxis(const PadAxisEvent& e);

  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  InputOptions options_;
  InputKind inUse_ = InputKind::KeyboardMouse;
  glm::vec2 window_{800.0f, 480.0f};
  glm::ivec2 drawable_{800, 480};
  std::array<FrameButton, kKeys> keys_{}, pad_{};
  std::array<KeyCode, kKeyActions> bound_{KeyCode::Left, KeyCode::Right, KeyCode::Space, KeyCode::Escape};
  FrameButton keyRemote_, padEscape_;
  glm::vec2 pointer_{0.0f};
  FrameButton button0_;
  bool rightHeld_ = false;
  struct HeldFinger {
    std::int64_t id;
    glm::vec2 position;
  };
  std::vector<HeldFinger> held_; // in the order they went down
  float mouseDx_ = 0.0f;
  Fingers fingers_;
  Tilt tilt_;
  bool realGyro_ = false;
  Quat attitude_{1.0f, 0.0f, 0.0f, 0.0f};
  float yaw_ = 0.0f, pitch_ = 0.0f; // the emulated head, degrees
};

} // namespace velora::client
