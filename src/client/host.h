#pragma once
// What the client core asks of the window or the page it runs in.
#include <glm/glm.hpp>

#include "platform/input.h"
#include "platform/player_options.h"

namespace velora::client {

class Host {
public:
  virtual ~Host() = default;
  // The window (page) in the units of the events' positions, and in pixels.
  virtual glm::vec2 size() const = 0;
  virtual glm::ivec2 drawable() const = 0;
  // What the device keeps for itself at each edge (a notch, round corners, a
  // home bar), in drawable pixels: the game lays itself out inside the rest.
  virtual Insets safeArea() const { return {}; }
  virtual void showCursor(bool shown) = 0;
  // The screen stays awake while asked (no screen saver, no sleep).
  virtual void keepAwake(bool awake) = 0;
  // Whether full screen is the player's to choose (F11, Alt+Enter and the
  // full-screen option): not where the platform keeps it for itself (a
  // browser's own full screen).
  virtual bool hasFullscreenKey() const { return false; }
  virtual void setFullscreen(bool /*on*/) {}
  // The player's options changed (the options screen, the player's keys):
  // the front-end keeps them.
  virtual void keepOptions(const PlayerOptions& /*options*/) {}
};

} // namespace velora::client
