#pragma once
// The page's events as the client core's input events. The records hold what
// html5.h and the page's own listeners report (listeners.cpp fills them), so
// the translation needs no browser and the native tests run it.
//   keys          by their `code` ("ArrowLeft", "Space", "KeyA"...)
//   mouse         button 0 left, 2 right; positions on the canvas in the
//                 page's units, motion as movementX and movementY
//   touches       each changed touch; a cancel is the finger's end
//   devicemotion  the acceleration with gravity in m/s2, the push that holds
//                 the device up (lying face up: z = +9.81), in the device's
//                 axes: turned to the pull of gravity in g, in the screen's
//                 axes as it is turned now
//   orientation   deviceorientation's alpha, beta and gamma, the same way
//   controllers   the Gamepad API (standard mapping: A 0, B 1, Start 9, the
//                 D-pad 12 to 15), polled: what changed between two looks
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/events.h"

namespace velora::web {

struct KeyRecord {
  std::string code;
  bool down = true, repeat = false, alt = false;
};

struct MouseRecord {
  enum class Type { Down, Up, Move };
  Type type = Type::Move;
  int button = 0;
  double x = 0, y = 0;                 // targetX, targetY
  double movementX = 0, movementY = 0; // since the last move
};

struct TouchRecord {
  enum class Type { Start, Move, End, Cancel };
  Type type = Type::Start;
  long identifier = 0;
  double x = 0, y = 0; // targetX, targetY
};

struct MotionRecord {
  double x = 0, y = 0, z = 0; // accelerationIncludingGravity; NaN where the device has none
  int screenAngle = 0;        // screen.orientation.angle, degrees counter-clockwise
};

struct OrientationRecord {
  double alpha = 0, beta = 0, gamma = 0; // degrees
  int screenAngle = 0;
};

// Every controller at one look, together: a button is held when it is held on
// any; an axis reads the first controller that pushes it past the dead zone.
struct PadSnapshot {
  static constexpr int kButtons = 32, kAxes = 4;
  std::uint32_t buttons = 0; // bit i: button i held
  std::array<float, kAxes> axes{};
  void add(const std::vector<bool>& held, const std::vector<double>& axisValues);
};

client::InputEvent translate(const KeyRecord& key);
client::InputEvent translate(const MouseRecord& mouse);
client::InputEvent translate(const TouchRecord& touch);
std::optional<client::InputEvent> translate(const MotionRecord& motion);
client::InputEvent translate(const OrientationRecord& orientation);
// What changed from one look at the controllers to the next, in button order,
// then the axes.
std::vector<client::InputEvent> padChanges(const PadSnapshot& before, const PadSnapshot& now);

// Whether the page keeps the key from the browser (no scrolling, no find):
// the game's keys, except those a browser needs (F5 reloads, F11 is its own
// full screen) and the tilt keys.
bool keptFromBrowser(client::KeyCode key);

} // namespace velora::web
