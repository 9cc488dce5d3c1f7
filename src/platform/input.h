#pragma once
// Input as components read it: what is held now, and what went down or up in
// this frame. A front-end (or the headless runner) writes the wanted state;
// the engine takes it over at the start of each frame.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"

namespace velora {

enum class Key { LeftArrow, RightArrow, UpArrow, DownArrow, Escape, Count };

// The one key table: scene-facing names of the keys.
const char* keyName(Key k);
bool keyFromName(const std::string& name, Key& out);

enum class TouchPhase { Began, Moved, Stationary, Ended };
bool touchPhaseFromName(const std::string& name, TouchPhase& out);
const char* touchPhaseName(TouchPhase p);

// The kind of input a player used last, which a label may be worded for.
enum class InputKind { KeyboardMouse, Touch, Controller };

// What the device keeps for itself at each edge of the screen (a notch, round
// corners, a home bar), in pixels: the game lays itself out inside the rest.
struct Insets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool operator==(const Insets&) const = default;
};

struct Touch {
  glm::vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

struct InputState {
  std::array<bool, static_cast<int>(Key::Count)> keys{};
  bool remote = false;
  glm::vec2 pointer{0.0f}; // pixels, origin bottom-left
  bool pointerHeld = false;
  float mouseX = 0.0f;
  Vec3 accel{0.0f};
  Quat gyro{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<Touch> touches;
  glm::ivec2 screen{800, 480};
  Insets safeArea;
};

class EngineForComponents;

class Input {
public:
  bool key(Key k) const { return current_.keys[idx(k)]; }
  bool keyDown(Key k) const { return current_.keys[idx(k)] && !previous_.keys[idx(k)]; }
  bool keyUp(Key k) const { return !current_.keys[idx(k)] && previous_.keys[idx(k)]; }
  bool remote() const { return current_.remote; }
  bool remoteDown() const { return current_.remote && !previous_.remote; }
  bool remoteUp() const { return !current_.remote && previous_.remote; }
  glm::vec2 pointer() const { return current_.pointer; }
  bool pointerHeld() const { return current_.pointerHeld; }
  bool pointerDown() const { return current_.pointerHeld && !previous_.pointerHeld; }
  bool pointerUp() const { return !current_.pointerHeld && previous_.pointerHeld; }
  float axis(const std::string& name) const { return name == "Mouse X" ? current_.mouseX : 0.0f; }
  Vec3 acceleration() const { return current_.accel; }
  Quat gyroAttitude() const { return current_.gyro; }
  // The gyroscope is on once a component asks for it.
  bool gyroEnabled() const { return gyroEnabled_; }
  void enableGyro() { gyroEnabled_ = true; }
  const std::vector<Touch>& touches() const { return current_.touches; }
  int screenWidth() const { return current_.screen.x; }
  int screenHeight() const { return current_.screen.y; }
  const Insets& safeArea() const { return current_.safeArea; }
  const InputState& state() const { return current_; }

private:
  friend class EngineForComponents;
  // When a frame begins.
  void beginFrame(const InputState& wanted) {
    previous_ = current_;
    current_ = wanted;
  }
  static int idx(Key k) { return static_cast<int>(k); }
  InputState current_, previous_;
  bool gyroEnabled_ = false;
};

} // namespace velora
