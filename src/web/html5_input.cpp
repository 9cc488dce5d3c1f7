/*
 * Turns the browser's raw records into the client's input events, with one translate for each kind
 * of record. The pads differ, as the browser has to be asked for their state: add gathers the pads
 * into one snapshot, and padChanges compares two snapshots and gives events for what changed.
 * Nothing here keeps input state between calls, so the caller holds the previous snapshot.
 * keptFromBrowser tells which keys are to be withheld from the page's own handling.
 */
#include "web/html5_input.h"

#include <algorithm>
#include <cmath>

#include "client/input_map.h"

namespace velora::web {

namespace {

using namespace client;

KeyCode keyOf(const std::string& code) {
  // "KeyA".."KeyZ", "Digit0".."Digit9": the letters and digits by place.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
  // "Digit7" gives Digit0 + 7, so the enumerators from A to Z and from Digit0 to Digit9 must each
  // stay in unbroken order.
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (code[5] - '0'));
  static const std::pair<const char*, KeyCode> keys[] = {{"ArrowLeft", KeyCode::Left},
                                                         {"ArrowRight", KeyCode::Right},
                                                         {"ArrowUp", KeyCode::Up},
                                                         {"ArrowDown", KeyCode::Down},
                                                         {"Escape", KeyCode::Escape},
                                                         {"Space", KeyCode::Space},
                                                         {"Enter", KeyCode::Enter},
                                                         {"NumpadEnter", KeyCode::Enter},
                                                         {"Tab", KeyCode::Tab},
                                                         {"Backspace", KeyCode::Backspace},
                                                         {"F1", KeyCode::F1},
                                                         {"F3", KeyCode::F3},
                                                         {"F5", KeyCode::F5},
                                                         {"F6", KeyCode::F6},
                                                         {"F7", KeyCode::F7},
                                                         {"F8", KeyCode::F8},
                                                         {"F11", KeyCode::F11},
                                                         {"BracketLeft", KeyCode::LeftBracket},
                                                         {"BracketRight", KeyCode::RightBracket},
                                                         {"Minus", KeyCode::Minus},
                                                         {"NumpadSubtract", KeyCode::Minus},
                                                         {"Equal", KeyCode::Plus},
                                                         {"NumpadAdd", KeyCode::Plus}};
  for (const auto& [name, key] : keys)
    if (code == name) return key;
  // Names missing from the table come out as Other, not as an error.
  return KeyCode::Other;
}

// The indices are those of the Gamepad API's standard mapping, where 12 to 15 are the directional
// pad.
PadButton padOf(int index) {
  switch (index) {
  case 0:
    return PadButton::A;
  case 1:
    return PadButton::B;
  case 9:
    return PadButton::Start;
  case 12:
    return PadButton::Up;
  case 13:
    return PadButton::Down;
  case 14:
    return PadButton::Left;
  case 15:
    return PadButton::Right;
  default:
    return PadButton::Other;
  }
}

Quat aboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }

glm::vec2 at(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

} // namespace

void PadSnapshot::add(const std::vector<bool>& held, const std::vector<double>& axisValues) {
  for (std::size_t b = 0; b < held.size() && b < kButtons; ++b)
    if (held[b]) buttons |= 1u << b;
  // The first pad past the dead zone keeps the axis: with 0.6 stored, another pad's -0.9 is
  // ignored. Smaller values leave the 0, so a resting stick that trembles makes no events.
  for (std::size_t a = 0; a < axisValues.size() && a < kAxes; ++a)
    if (axes[a] == 0.0f && std::fabs(axisValues[a]) >= kStickDeadZone)
      axes[a] = std::clamp(static_cast<float>(axisValues[a]), -1.0f, 1.0f);
}

InputEvent translate(const KeyRecord& k) { return KeyEvent{keyOf(k.code), k.down, k.repeat, k.alt}; }

InputEvent translate(const MouseRecord& m) {
  if (m.type == MouseRecord::Type::Move) return MouseMoveEvent{at(m.x, m.y), at(m.movementX, m.movementY)};
  // The browser numbers the middle button 1, which falls to Other with the rest.
  const MouseButton button = m.button == 0   ? MouseButton::Left
                             : m.button == 2 ? MouseButton::Right
                                             : MouseButton::Other;
  return MouseButtonEvent{button, m.type == MouseRecord::Type::Down, at(m.x, m.y)};
}

InputEvent translate(const TouchRecord& t) {
  const FingerPhase phase = t.type == TouchRecord::Type::Start  ? FingerPhase::Down
                            : t.type == TouchRecord::Type::Move ? FingerPhase::Move
                                                                : FingerPhase::Up;
  return FingerEvent{static_cast<std::int64_t>(t.identifier), phase, at(t.x, t.y)};
}

std::optional<InputEvent> translate(const MotionRecord& m) {
  // A reading the device does not have comes as NaN (emscripten 3.1.6 never
  // fills in supportedFields).
  if (!std::isfinite(m.x) || !std::isfinite(m.y) || !std::isfinite(m.z)) return std::nullopt;
  // The browser reports the push against gravity, so the sign is turned to point along the pull,
  // in units of g: z of +kStandardGravity, flat and face up, becomes (0, 0, -1).
  const Vec3 device =
      -Vec3(static_cast<float>(m.x), static_cast<float>(m.y), static_cast<float>(m.z)) / kStandardGravity;
  // Into the screen's axes: at a screen angle of 90 a device vector (1, 0, 0) becomes (0, 1, 0).
  return AccelerationEvent{aboutZ(static_cast<float>(m.screenAngle)) * device};
}

InputEvent translate(const OrientationRecord& o) {
  // The device's attitude against the earth, rotations z-x'-y'' by alpha,
  // beta and gamma; then the screen's frame instead of the device's.
  const Quat device = aboutZ(static_cast<float>(o.alpha)) *
                      glm::angleAxis(glm::radians(static_cast<float>(o.beta)), Vec3(1, 0, 0)) *
                      glm::angleAxis(glm::radians(static_cast<float>(o.gamma)), Vec3(0, 1, 0));
  // Multiplied on the right, the screen's turn applies about the device's own z axis; on the left
  // it would turn about the earth's vertical. Normalising takes out rounding.
  return AttitudeEvent{glm::normalize(device * aboutZ(-static_cast<float>(o.screenAngle)))};
}

// Equal snapshots give no events, and an empty `now` releases what `before` held. An axis event
// carries the new value, not the difference.
std::vector<InputEvent> padChanges(const PadSnapshot& before, const PadSnapshot& now) {
  std::vector<InputEvent> out;
  for (int b = 0; b < PadSnapshot::kButtons; ++b) {
    const bool was = (before.buttons >> b) & 1u, is = (now.buttons >> b) & 1u;
    if (was != is) out.push_back(PadButtonEvent{padOf(b), is});
  }
  for (int a = 0; a < PadSnapshot::kAxes; ++a)
    if (before.axes[static_cast<std::size_t>(a)] != now.axes[static_cast<std::size_t>(a)])
      out.push_back(
          PadAxisEvent{a == 0 ? PadAxis::LeftX : PadAxis::Other, now.axes[static_cast<std::size_t>(a)]});
  return out;
}

// The range test relies on the enumerators from A to Digit9 holding just letters and digits.
bool keptFromBrowser(KeyCode key) {
  // The letters and digits do nothing in a page of their own, and the
  // browser's shortcuts with them (Ctrl+R) stay its own.
  if (key >= KeyCode::A && key <= KeyCode::Digit9) return false;
  switch (key) {
  case KeyCode::Other:
  case KeyCode::F5:
  case KeyCode::F6:
  case KeyCode::F7:
  case KeyCode::F8:
  case KeyCode::F11:
    return false;
  // A key added to KeyCode outside that range is withheld from the browser unless it is listed
  // above.
  default:
    return true;
  }
}

} // namespace velora::web
