/*
 * Turns input events into the state the engine reads each frame. handle() passes an event to its
 * handler, which updates what is held or measured: buttons, pointer, fingers, tilt, attitude.
 * update() then runs once per frame, takes the buttons' states, clears the mouse motion and writes
 * the result, so a frame's events have to be handled before it. Keys go through the bindings set
 * by bind(), while navigationOf() reads events on its own for the focus navigator and keeps no
 * state.
 */
#include "client/input_map.h"

#include <algorithm>
#include <cmath>

namespace velora::client {

namespace {
constexpr float kMouseAxisPerPixel = 0.1f;         // "Mouse X" per pixel of motion, per frame
constexpr float kAttitudePerPixel = 0.25f;         // degrees of emulated headset turn per pixel
constexpr float kStickInUse = 16000.0f / 32767.0f; // a stick pushed this far is the controller in use
constexpr float kGyroReportsPerSecond = 250.0f;    // a controller's gyroscope, about
constexpr std::int64_t kMouseFinger = -1;          // the left button as a finger (touchFromMouse)

// The arrow keys as the focus navigator reads them, whatever the bindings.
std::optional<Key> arrowOf(KeyCode k) {
  switch (k) {
  case KeyCode::Left:
    return Key::LeftArrow;
  case KeyCode::Right:
    return Key::RightArrow;
  case KeyCode::Up:
    return Key::UpArrow;
  case KeyCode::Down:
    return Key::DownArrow;
  default:
    return std::nullopt;
  }
}

// Names and codes are matched by position alone, so the codes from Left to Digit9 must stay
// contiguous and in the order of bindableKeys().
constexpr int kFirstBindable = static_cast<int>(KeyCode::Left);
constexpr int kBindableCount = static_cast<int>(KeyCode::Digit9) - kFirstBindable + 1;

std::optional<Key> dpadOf(PadButton b) {
  switch (b) {
  case PadButton::Left:
    return Key::LeftArrow;
  case PadButton::Right:
    return Key::RightArrow;
  case PadButton::Up:
    return Key::UpArrow;
  case PadButton::Down:
    return Key::DownArrow;
  default:
    return std::nullopt;
  }
}

// The screen direction of an arrow: x right, y up.
glm::vec2 directionOf(Key k) {
  switch (k) {
  case Key::LeftArrow:
    return {-1, 0};
  case Key::RightArrow:
    return {1, 0};
  case Key::UpArrow:
    return {0, 1};
  default:
    return {0, -1};
  }
}

std::size_t index(Key k) { return static_cast<std::size_t>(k); }

} // namespace

std::string_view keyName(KeyCode key) {
  const int i = static_cast<int>(key) - kFirstBindable;
  // Empty for a key outside the range, and for every key when the list of names and the range of
  // codes differ in length, since positions would no longer match.
  return i >= 0 && i < kBindableCount && static_cast<std::size_t>(kBindableCount) == bindableKeys().size()
             ? bindableKeys()[static_cast<std::size_t>(i)]
             : std::string_view();
}

// An unknown name gives Other, which actionOf() never matches to a binding, so that action is left
// without a bound key.
KeyCode keyNamed(std::string_view name) {
  const auto keys = bindableKeys();
  for (std::size_t i = 0; i < keys.size() && i < static_cast<std::size_t>(kBindableCount); ++i)
    if (keys[i] == name) return static_cast<KeyCode>(kFirstBindable + static_cast<int>(i));
  return KeyCode::Other;
}

// Enter is tested before the remote key, so it confirms even when the remote is bound to it, and a
// remote bound to an arrow gives Space instead of a move. Confirm and Space are passed on for
// press and release alike, moves and pointer use for the press only. A repeated key press on an
// arrow moves again.
std::optional<NavAction> navigationOf(const InputEvent& event, KeyCode remoteKey) {
  using Kind = NavAction::Kind;
  if (const auto* k = std::get_if<KeyEvent>(&event)) {
    if (k->key == KeyCode::Enter)
      return NavAction{Kind::Confirm, {}, NavAction::Confirmer::Keyboard, k->down, k->repeat};
    if (k->key == remoteKey)
      return NavAction{Kind::Space, {}, NavAction::Confirmer::Keyboard, k->down, k->repeat};
    if (const std::optional<Key> arrow = arrowOf(k->key); k->down && arrow)
      return NavAction{Kind::Move, directionOf(*arrow)};
  } else if (const auto* p = std::get_if<PadButtonEvent>(&event)) {
    if (p->button == PadButton::A)
      return NavAction{Kind::Confirm, {}, NavAction::Confirmer::Controller, p->down};
    if (const std::optional<Key> arrow = dpadOf(p->button); arrow && p->down)
      return NavAction{Kind::Move, directionOf(*arrow)};
  } else if (const auto* m = std::get_if<MouseButtonEvent>(&event)) {
    if (m->down) return NavAction{Kind::PointerUsed};
  } else if (const auto* f = std::get_if<FingerEvent>(&event)) {
    if (f->phase == FingerPhase::Down) return NavAction{Kind::PointerUsed};
  }
  return std::nullopt;
}

void InputMap::setSizes(glm::vec2 window, glm::ivec2 drawable) {
  // At least 1 each way, because toPixels() divides by the window's size, which may come in as
  // zero.
  window_ = glm::max(window, glm::vec2(1.0f));
  drawable_ = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 InputMap::toPixels(glm::vec2 p) const {
  // Events count y down from the top, the game up from the bottom. With a window of 800 x 600 and
  // a drawable of 1600 x 1200, (100, 50) becomes (200, 1100).
  const glm::vec2 s = glm::vec2(drawable_) / window_;
  return {p.x * s.x, static_cast<float>(drawable_.y) - p.y * s.y};
}

// Clears what is held and leaves what is measured: the pointer, the stick, the attitude and the
// mouse motion gathered so far keep their values.
void InputMap::releaseAll() {
  keys_.fill({});
  pad_.fill({});
  keyRemote_ = padEscape_ = button0_ = {};
  rightHeld_ = false;
  held_.clear();
  tilt_.keyA = tilt_.keyD = false;
  fingers_.liftAll();
}

void InputMap::handle(const InputEvent& event) {
  // An event type without a branch below is ignored, with no compile error to point it out.
  std::visit(
      [this](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, KeyEvent>)
          key(e);
        else if constexpr (std::is_same_v<E, MouseMoveEvent>)
          mouseMove(e);
        else if constexpr (std::is_same_v<E, MouseButtonEvent>)
          mouseButton(e);
        else if constexpr (std::is_same_v<E, FingerEvent>)
          finger(e);
        else if constexpr (std::is_same_v<E, PadButtonEvent>)
          padButton(e);
        else if constexpr (std::is_same_v<E, PadAxisEvent>)
          padAxis(e);
        else if constexpr (std::is_same_v<E, AccelerationEvent>)
          tilt_.sensed(e.pull);
        else if constexpr (std::is_same_v<E, TurnRateEvent>) {
          // Integrated per report, at the controller's report rate.
          realGyro_ = true;
          // Each report stands for 1/250 s of turning: 2.5 radians per second adds 0.01 radians.
          const float angle = glm::length(e.radiansPerSecond) / kGyroReportsPerSecond;
          // A zero rate has no axis, and normalizing it would put NaN into attitude_, which every
          // later report builds on. The step is multiplied on the right, so it turns about the
          // device's own axes.
          if (angle > 0.0f)
            attitude_ = glm::normalize(attitude_ * glm::angleAxis(angle, glm::normalize(e.radiansPerSecond)));
        } else if constexpr (std::is_same_v<E, AttitudeEvent>) {
          // From the first sensor report on, update() gives this attitude in place of the one
          // steered by the mouse; releaseAll() does not undo that.
          realGyro_ = true;
          attitude_ = e.attitude;
        }
      },
      event);
}

void InputMap::bind(const std::array<std::string, kKeyActions>& keys) {
  std::array<KeyCode, kKeyActions> bound{};
  for (std::size_t i = 0; i < kKeyActions; ++i) bound[i] = keyNamed(keys[i]);
  // Binding the same keys again must not let go of anything held. When they do change, everything
  // is released, because the release of a key pressed under the old binding would no longer reach
  // its action.
  if (bound == bound_) return;
  bound_ = bound;
  releaseAll();
}

KeyCode InputMap::keyOf(KeyAction action) const { return bound_[static_cast<std::size_t>(action)]; }

std::optional<KeyAction> InputMap::actionOf(KeyCode key) const {
  if (key == KeyCode::Back) return KeyAction::Escape;
  // With one key bound to two actions, the first in the order of KeyAction gets it.
  for (std::size_t i = 0; i < kKeyActions; ++i)
    if (key != KeyCode::Other && bound_[i] == key) return static_cast<KeyAction>(i);
  return std::nullopt;
}

void InputMap::key(const KeyEvent& e) {
  if (e.down) inUse_ = InputKind::KeyboardMouse;
  if (const std::optional<KeyAction> action = actionOf(e.key)) {
    switch (*action) {
    case KeyAction::SteerLeft:
      keys_[index(Key::LeftArrow)].set(e.down);
      break;
    case KeyAction::SteerRight:
      keys_[index(Key::RightArrow)].set(e.down);
      break;
    case KeyAction::Remote:
      keyRemote_.set(e.down);
      break;
    case KeyAction::Escape:
    case KeyAction::Count:
      keys_[index(Key::Escape)].set(e.down);
      break;
    }
    // A bound key does nothing but its action: A bound to steering no longer tilts.
    return;
  }
  // Up and Down are fixed, whereas Left and Right reach the engine from the keyboard only through
  // the steering bindings.
  if (e.key == KeyCode::Up) keys_[index(Key::UpArrow)].set(e.down);
  if (e.key == KeyCode::Down) keys_[index(Key::DownArrow)].set(e.down);
  if (e.key == KeyCode::A) tilt_.keyA = e.down;
  if (e.key == KeyCode::D) tilt_.keyD = e.down;
}

void InputMap::mouseMove(const MouseMoveEvent& e) {
  pointer_ = toPixels(e.position);
  mouseDx_ += e.motion.x;
  if (rightHeld_) {
    yaw_ += e.motion.x * kAttitudePerPixel;
    // Pitch stops just short of straight up and down, while yaw may grow without limit. A drag of
    // 100 pixels turns 25 degrees.
    pitch_ = std::clamp(pitch_ + e.motion.y * kAttitudePerPixel, -89.0f, 89.0f);
  }
  if (options_.touchFromMouse && button0_.held()) fingers_.move(kMouseFinger, pointer_);
}

void InputMap::mouseButton(const MouseButtonEvent& e) {
  if (e.down) inUse_ = InputKind::KeyboardMouse;
  pointer_ = toPixels(e.position);
  if (e.button == MouseButton::Left) {
    button0_.set(e.down);
    if (options_.touchFromMouse) {
      if (e.down)
        fingers_.down(kMouseFinger, pointer_);
      else
        fingers_.up(kMouseFinger, pointer_);
    }
  }
  if (e.button == MouseButton::Right) rightHeld_ = e.down;
}

// Every finger holds the pointer: it is where the finger down longest is, and
// when that one lifts the next takes over, so two thumbs steer by the
// screen's halves however they come and go.
void InputMap::finger(const FingerEvent& e) {
  const glm::vec2 p = toPixels(e.position);
  auto it = std::find_if(held_.begin(), held_.end(), [&](const HeldFinger& f) { return f.id == e.finger; });
  if (e.phase == FingerPhase::Down) {
    inUse_ = InputKind::Touch;
    fingers_.down(e.finger, p);
    // A second press from a finger already held moves its entry, so an id is never listed twice.
    if (it == held_.end()) it = held_.insert(held_.end(), {e.finger, p});
    it->position = p;
  } else {
    const bool known = e.phase == FingerPhase::Move ? fingers_.move(e.finger, p) : fingers_.up(e.finger, p);
    // Drops moves and lifts of fingers not held. After releaseAll(), a finger still on the glass
    // has no effect on the pointer until it is pressed again.
    if (!known || it == held_.end()) return;
    it->position = p;
    if (held_.size() == 1) pointer_ = p; // where the last finger lifts
    if (e.phase == FingerPhase::Up) held_.erase(it);
  }
  if (e.phase != FingerPhase::Move) button0_.set(!held_.empty());
  // If fingers 7 and 9 go down in that order and 7 lifts, the pointer jumps to where 9 was last
  // seen and the button stays held.
  if (!held_.empty()) pointer_ = held_.front().position;
}

void InputMap::padButton(const PadButtonEvent& e) {
  if (e.down) inUse_ = InputKind::Controller;
  // Kept apart from the keyboard's Escape, so that releasing one does not let go of the other;
  // update() joins them.
  if (e.button == PadButton::B || e.button == PadButton::Start) padEscape_.set(e.down);
  if (const std::optional<Key> k = dpadOf(e.button)) pad_[index(*k)].set(e.down);
}

void InputMap::padAxis(const PadAxisEvent& e) {
  // Any axis counts here, but only past about half its travel, so a stick that drifts slightly
  // does not take over from the keyboard or touch.
  if (std::fabs(e.value) > kStickInUse) inUse_ = InputKind::Controller;
  if (e.axis == PadAxis::LeftX)
    tilt_.stickX = std::fabs(e.value) < kStickDeadZone ? 0.0f : std::clamp(e.value, -1.0f, 1.0f);
}

void InputMap::update(InputState& out, float dt) {
  for (std::size_t k = 0; k < kKeys; ++k) {
    const bool key = keys_[k].take(), pad = pad_[k].take(); // both taken: each starts its next count
    out.keys[k] = key || pad;
  }
  // Taken before the || below, which would skip the call whenever the key is already down.
  const bool padEscape = padEscape_.take();
  out.keys[index(Key::Escape)] = out.keys[index(Key::Escape)] || padEscape;
  out.remote = keyRemote_.take();
  out.pointer = pointer_;
  out.pointerHeld = button0_.take();
  // The whole motion since the last update, not scaled by dt: 30 pixels give 3.0 however long the
  // frame was.
  out.mouseX = mouseDx_ * kMouseAxisPerPixel;
  mouseDx_ = 0.0f;
  out.screen = drawable_;

  out.accel = tilt_.frame(dt);
  // The emulated head is a phone in a headset: it reports the attitude that
  // shows as the head's view.
  out.gyro = realGyro_ ? attitude_ : attitudeShowing(eulerToQuat(Vec3(pitch_, yaw_, 0.0f)));

  fingers_.frame(out.touches);
}

} // namespace velora::client
