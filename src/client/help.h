#pragma once
// What the client writes over the game: the controls (F1), with the keys in
// force, the player's volumes and where the settings are kept, and a notice
// of a setting just changed, shown for a moment.
#include <string>

#include <glm/glm.hpp>

#include "platform/player_options.h"

namespace velora::render {
class Renderer;
}

namespace velora::client {

// The controls panel's text, with the keys in force and the volumes;
// `fullscreenKey` where F11 and Alt+Enter toggle full screen, `settingsFile`
// "" where nothing is kept.
std::string helpText(bool fullscreenKey, const PlayerOptions& options, const std::string& settingsFile);
// The panel, centred on a screen of `size` pixels.
void drawHelp(render::Renderer& renderer, glm::ivec2 size, const std::string& text);

class Notice {
public:
  void show(std::string text);
  // Draws it while it lasts; `dt` seconds have passed since the last frame.
  void draw(render::Renderer& renderer, glm::ivec2 size, float dt);

private:
  static constexpr float kSeconds = 1.5f;
  std::string text_;
  float left_ = 0.0f;
};

} // namespace velora::client
