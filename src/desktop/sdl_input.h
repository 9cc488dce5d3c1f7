#pragma once
// SDL's events as the client core's input events, and the game controllers
// SDL opens. The mouse events SDL makes up from a touch are left out: the
// client takes the finger itself.
#include <optional>
#include <vector>

#include <SDL2/SDL.h>

#include "client/events.h"

namespace velora::desktop {

// `window` is the window's size in SDL's coordinates (touches come as
// fractions of it).
std::optional<client::InputEvent> translate(const SDL_Event& event, glm::vec2 window);

// Opens each controller as it is plugged in, with its accelerometer and
// gyroscope when it has them, and closes it when it goes.
class Controllers {
public:
  Controllers() = default;
  ~Controllers();
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;
  void handle(const SDL_Event& event);

private:
  std::vector<SDL_GameController*> open_;
};

} // namespace velora::desktop
