#pragma once
// SDL events to the engine's input state.
//   keyboard   arrows, Escape; Space is the remote button; A and D tilt the
//              emulated accelerometer
//   mouse      pointer and button 0; relative motion gives the "Mouse X" axis;
//              dragging with the right button turns the emulated headset (the
//              head's view; the gyroscope reports the attitude that shows it)
//   touch      SDL touch fingers as touches with their phases (and, with
//              touchFromMouse, the left button as one finger)
//   controller the D-pad is the arrow keys, B and Start are Escape, the left
//              stick tilts the accelerometer; a controller's accelerometer and
//              gyroscope are used when it has them. Button A (like Enter) goes
//              through the focus navigator: the remote button, or a press on
//              the highlighted button
#include <map>
#include <vector>

#include <SDL2/SDL.h>

#include "desktop/prompts.h"
#include "platform/fingers.h"
#include "platform/input.h"
#include "platform/tilt.h"

namespace velora::desktop {

struct InputOptions {
  bool touchFromMouse = false;
};

class InputMapper {
public:
  explicit InputMapper(InputOptions options = {});
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Sizes: the window in SDL's coordinates and its drawable in pixels (they
  // differ on high-DPI screens). The engine sees pixels, origin bottom-left.
  void setSizes(glm::ivec2 window, glm::ivec2 drawable);
  void handle(const SDL_Event& event);
  // What the next frame sees; `dt` is real time since the last call.
  void update(InputState& out, float dt);
  // Forgets everything held (focus lost: no key stays stuck).
  void releaseAll();
  // The input the player used last: a key or mouse button, a finger, or a
  // controller's button or stick. Keyboard and mouse until one is used.
  InputKind inUse() const { return inUse_; }

private:
  glm::vec2 toPixels(float x, float y) const;
  void noteInUse(const SDL_Event& event);

  InputOptions options_;
  InputKind inUse_ = InputKind::KeyboardMouse;
  glm::ivec2 window_{800, 480}, drawable_{800, 480};
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool pad_[static_cast<int>(Key::Count)] = {};
  bool spaceRemote_ = false, padEscape_ = false;
  glm::vec2 pointer_{0.0f};
  bool button0_ = false, rightHeld_ = false;
  float mouseDx_ = 0.0f;
  Fingers fingers_;
  std::vector<SDL_GameController*> controllers_;
  // Emulated and real sensors.
  Tilt tilt_;
  bool realGyro_ = false;
  Quat attitude_{1.0f, 0.0f, 0.0f, 0.0f};
  float yaw_ = 0.0f, pitch_ = 0.0f;
};

} // namespace velora::desktop
