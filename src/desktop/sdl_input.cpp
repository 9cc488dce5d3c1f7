/*
 * Turns SDL events into the client core's input events and keeps the open game controllers.
 * translate() holds no state: it picks a case by event type, has the small mapping functions
 * convert keys, buttons and fingers, and returns nothing for events it has no case for.
 * Controllers::handle() acts only on controllers coming and going. SDL reports buttons, axes and
 * sensors only for an opened controller, so translate() sees those events only once handle() has
 * been given the controller's arrival.
 */
#include "desktop/sdl_input.h"

#include <algorithm>

namespace velora::desktop {

namespace {

using namespace client;

// SDL's axes run from -32768 to 32767, so the lowest value divided by this comes to about
// -1.00003; translate() clamps it to -1.
constexpr float kAxisMax = 32767.0f;

// Scancodes stand for a key's position, not the letter printed on it, so a binding stays in place
// on any keyboard layout. A key without a case becomes Other rather than being dropped.
KeyCode keyOf(SDL_Scancode s) {
  // The letters and digits by place (SDL's digits run 1 to 9, then 0).
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  // As with the letters, KeyCode must keep these values consecutive and in SDL's order:
  // SDL_SCANCODE_3 is two past SDL_SCANCODE_1 and gives Digit1 + 2.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (s - SDL_SCANCODE_1));
  if (s == SDL_SCANCODE_0) return KeyCode::Digit0;
  switch (s) {
  case SDL_SCANCODE_LEFT:
    return KeyCode::Left;
  case SDL_SCANCODE_RIGHT:
    return KeyCode::Right;
  case SDL_SCANCODE_UP:
    return KeyCode::Up;
  case SDL_SCANCODE_DOWN:
    return KeyCode::Down;
  case SDL_SCANCODE_ESCAPE:
    return KeyCode::Escape;
  case SDL_SCANCODE_AC_BACK:
    return KeyCode::Back;
  case SDL_SCANCODE_SPACE:
    return KeyCode::Space;
  case SDL_SCANCODE_RETURN:
  case SDL_SCANCODE_KP_ENTER:
  case SDL_SCANCODE_SELECT:
    return KeyCode::Enter;
  case SDL_SCANCODE_TAB:
    return KeyCode::Tab;
  case SDL_SCANCODE_BACKSPACE:
    return KeyCode::Backspace;
  case SDL_SCANCODE_F1:
    return KeyCode::F1;
  case SDL_SCANCODE_F3:
    return KeyCode::F3;
  case SDL_SCANCODE_F5:
    return KeyCode::F5;
  case SDL_SCANCODE_F6:
    return KeyCode::F6;
  case SDL_SCANCODE_F7:
    return KeyCode::F7;
  case SDL_SCANCODE_F8:
    return KeyCode::F8;
  case SDL_SCANCODE_F11:
    return KeyCode::F11;
  case SDL_SCANCODE_LEFTBRACKET:
    return KeyCode::LeftBracket;
  case SDL_SCANCODE_RIGHTBRACKET:
    return KeyCode::RightBracket;
  case SDL_SCANCODE_MINUS:
  case SDL_SCANCODE_KP_MINUS:
    return KeyCode::Minus;
  case SDL_SCANCODE_EQUALS:
  case SDL_SCANCODE_KP_PLUS:
    return KeyCode::Plus;
  default:
    return KeyCode::Other;
  }
}

PadButton padOf(Uint8 b) {
  switch (b) {
  case SDL_CONTROLLER_BUTTON_A:
    return PadButton::A;
  case SDL_CONTROLLER_BUTTON_B:
    return PadButton::B;
  case SDL_CONTROLLER_BUTTON_START:
    return PadButton::Start;
  case SDL_CONTROLLER_BUTTON_DPAD_UP:
    return PadButton::Up;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    return PadButton::Down;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    return PadButton::Left;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    return PadButton::Right;
  default:
    return PadButton::Other;
  }
}

MouseButton mouseOf(Uint8 b) {
  return b == SDL_BUTTON_LEFT    ? MouseButton::Left
         : b == SDL_BUTTON_RIGHT ? MouseButton::Right
                                 : MouseButton::Other;
}

// Scales the touch to the window's coordinates, the ones mouse positions use: (0.5, 0.25) in a
// 1280x720 window becomes (640, 180).
FingerEvent finger(const SDL_TouchFingerEvent& f, FingerPhase phase, glm::vec2 window) {
  return {static_cast<std::int64_t>(f.fingerId), phase, glm::vec2(f.x, f.y) * window};
}

} // namespace

std::optional<InputEvent> translate(const SDL_Event& e, glm::vec2 window) {
  switch (e.type) {
  case SDL_QUIT:
    return QuitEvent{};
  // Where SDL runs on a phone or TV box, the application's own moves to the
  // background and back.
  case SDL_APP_WILLENTERBACKGROUND:
    return BackgroundEvent{true};
  case SDL_APP_DIDENTERFOREGROUND:
    return BackgroundEvent{false};
  case SDL_WINDOWEVENT:
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return FocusEvent{false};
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return FocusEvent{true};
    return std::nullopt;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    // Auto-repeated presses pass through with their flag set, so the receiver has to tell them
    // from a first press.
    return KeyEvent{keyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0,
                    (e.key.keysym.mod & KMOD_ALT) != 0};
  case SDL_MOUSEMOTION:
    if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    return MouseMoveEvent{{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                          {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)}};
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    return MouseButtonEvent{mouseOf(e.button.button),
                            e.type == SDL_MOUSEBUTTONDOWN,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}};
  case SDL_FINGERDOWN:
    return finger(e.tfinger, FingerPhase::Down, window);
  case SDL_FINGERMOTION:
    return finger(e.tfinger, FingerPhase::Move, window);
  case SDL_FINGERUP:
    return finger(e.tfinger, FingerPhase::Up, window);
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    return PadButtonEvent{padOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN};
  case SDL_CONTROLLERAXISMOTION:
    return PadAxisEvent{e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::Other,
                        std::clamp(static_cast<float>(e.caxis.value) / kAxisMax, -1.0f, 1.0f)};
  case SDL_CONTROLLERSENSORUPDATE: {
    const Vec3 v(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
    // SDL gives acceleration in metres per second squared; the division turns it into multiples of
    // gravity, so a controller lying still reads a length of about 1. Turn rates stay in SDL's
    // radians per second.
    if (e.csensor.sensor == SDL_SENSOR_ACCEL) return AccelerationEvent{v / kStandardGravity};
    if (e.csensor.sensor == SDL_SENSOR_GYRO) return TurnRateEvent{v};
    return std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

// Closes what is still plugged in. This must run before SDL's controller subsystem quits, since
// quitting frees the controllers these pointers refer to.
Controllers::~Controllers() {
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
}

void Controllers::handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // On arrival, which is a device index, good for opening only. A controller that fails to open
    // is not kept.
    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
      open_.push_back(c);
      for (SDL_SensorType s : {SDL_SENSOR_ACCEL, SDL_SENSOR_GYRO})
        if (SDL_GameControllerHasSensor(c, s)) SDL_GameControllerSetSensorEnabled(c, s, SDL_TRUE);
    }
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // On removal, which is an instance id instead, so it is compared with each open controller's
    // joystick id. The predicate closes the match before its pointer leaves the list, so the
    // destructor cannot close it again.
    std::erase_if(open_, [&](SDL_GameController* c) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
      SDL_GameControllerClose(c);
      return true;
    });
  }
}

} // namespace velora::desktop
