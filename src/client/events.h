#pragma once
// Input as the client core takes it, whatever the platform: the desktop's SDL
// layer and the browser's html5 layer translate their events into these and
// know nothing more of the game. Positions are in the window's (the page's)
// own units from its top-left corner; the input map turns them into pixels.
#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/math.h"

namespace velora::client {

// The keys the client acts on; every other key is Other. From Left to
// Digit9 they are the keys a binding may name, in the order of
// bindableKeys() (platform/player_options.h).
enum class KeyCode {
  Other,
  Left,
  Right,
  Up,
  Down,
  Space,
  Escape,
  Tab,
  Backspace,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Enter, // also the keypad's and a remote's Select
  Back,  // a remote's Back: Escape whatever the keyboard's bindings
  F1,
  F3,
  F5,
  F6,
  F7,
  F8,
  F11,
  LeftBracket,
  RightBracket,
  Minus, // also the keypad's
  Plus,  // the = key, and the keypad's +
};

// A key's name in the player's bindings ("LEFT", "J", "7"); "" for a key
// that cannot be bound. Other for a name that is none.
std::string_view keyName(KeyCode key);
KeyCode keyNamed(std::string_view name);

struct KeyEvent {
  KeyCode key = KeyCode::Other;
  bool down = true;
  bool repeat = false; // the key held down repeats
  bool alt = false;    // with Alt held
};

enum class MouseButton { Left, Right, Other };

struct MouseMoveEvent {
  glm::vec2 position{0.0f};
  glm::vec2 motion{0.0f}; // since the last motion
};

struct MouseButtonEvent {
  MouseButton button = MouseButton::Left;
  bool down = true;
  glm::vec2 position{0.0f};
};

enum class FingerPhase { Down, Move, Up };

struct FingerEvent {
  std::int64_t finger = 0;
  FingerPhase phase = FingerPhase::Down;
  glm::vec2 position{0.0f};
};

// Sensors, in the frame of the screen as it is turned now. Platforms report
// accelerations in m/s2: this many make one g.
inline constexpr float kStandardGravity = 9.80665f;
struct AccelerationEvent {
  Vec3 pull{0.0f}; // the pull of gravity, in units of the standard gravity
};
struct TurnRateEvent {
  Vec3 radiansPerSecond{0.0f}; // a gyroscope's reading
};
struct AttitudeEvent {
  Quat attitude{1.0f, 0.0f, 0.0f, 0.0f}; // the device's orientation against the earth
};

// A game controller, in the layout of the usual one (A at the bottom).
enum class PadButton { A, B, Start, Up, Down, Left, Right, Other };

struct PadButtonEvent {
  PadButton button = PadButton::Other;
  bool down = true;
};

// A stick's axis: the left stick across (LeftX, -1 left to 1 right) tilts;
// any axis pushed far makes the controller the input in use.
enum class PadAxis { LeftX, Other };

struct PadAxisEvent {
  PadAxis axis = PadAxis::LeftX;
  float value = 0.0f; // -1 to 1
};

// The application: the window gains or loses the focus; it goes to the
// background or comes back (a page hidden or shown); the player asks to quit.
struct FocusEvent {
  bool gained = true;
};
struct BackgroundEvent {
  bool entering = true;
};
struct QuitEvent {};

using InputEvent =
    std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, FingerEvent, AccelerationEvent, TurnRateEvent,
                 AttitudeEvent, PadButtonEvent, PadAxisEvent, FocusEvent, BackgroundEvent, QuitEvent>;

} // namespace velora::client
