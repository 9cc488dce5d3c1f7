/*
 * Composes the controls text and draws it, or a short notice, over the game. helpText() only
 * builds a string from the options; drawHelp() fits the string it is given to the screen. Notice
 * holds its own text and countdown: show() sets both, and draw(), meant to be called once per
 * frame, counts down as it draws.
 */
#include "client/help.h"

#include <algorithm>

#include "render/renderer.h"

namespace velora::client {

namespace {
const glm::vec4 kPanel(0.0f, 0.0f, 0.05f, 0.8f), kNoticePanel(0.0f, 0.0f, 0.05f, 0.7f);
} // namespace

std::string helpText(bool fullscreenKey, const PlayerOptions& o, const std::string& settingsFile) {
  // The keys are stored as names in the order of KeyAction, so the action is the index.
  const auto key = [&o](KeyAction a) { return o.keys[static_cast<std::size_t>(a)]; };
  std::string text = "CONTROLS\n"
                     "Mouse or touch: press buttons    " +
                     key(KeyAction::Escape) + " or pad B: pause / back\n" + key(KeyAction::SteerLeft) +
                     " / " + key(KeyAction::SteerRight) +
                     " or D-pad: steer    Arrows or D-pad: choose a button\n"
                     "  (in the hangar Left and Right show the jets, Up and Down choose)\n"
                     "Enter or pad A: press the chosen button\n" +
                     key(KeyAction::Remote) +
                     ": remote button (so are Enter and pad A with none chosen);\n"
                     "  on the controls screen it plays\n"
                     "A / D or left stick: tilt    Right drag: look around (headset)\n"
                     "[ and ]: music volume    - and +: effects volume\n";
  if (fullscreenKey) text += "F11 or Alt+Enter: fullscreen    ";
  text += "F3: frame times    F1: this help\n"
          "OPTIONS, in the menu and the pause: volumes, keys, reduce motion";
  text +=
      "\n\nMUSIC " + std::to_string(o.musicVolume) + "%    EFFECTS " + std::to_string(o.effectsVolume) + "%";
  if (!settingsFile.empty()) text += "\nSettings: " + settingsFile;
  return text;
}

void drawHelp(render::Renderer& r, glm::ivec2 size, const std::string& text) {
  // As large as the screen's height asks, as small as its width needs.
  float h = static_cast<float>(size.y) * 0.035f;
  glm::vec2 box = r.measureText(text, h);
  // The panel adds a margin of h on each side, so both margins come off the 92% of the screen
  // allowed.
  const glm::vec2 room = glm::vec2(size) * 0.92f - 2.0f * h;
  // The tighter of width and height decides, and the cap of 1 means the text only shrinks: at 1000
  // pixels high h starts at 35, and text twice as wide as the room brings it to 17.5. The floor of
  // 1 keeps an empty box from dividing by zero.
  h *= std::min(1.0f, std::min(room.x / std::max(box.x, 1.0f), room.y / std::max(box.y, 1.0f)));
  box = r.measureText(text, h);
  const glm::vec2 c = glm::vec2(size) * 0.5f;
  r.overlayRect(c - box * 0.5f - h, c + box * 0.5f + h, kPanel);
  r.overlayText(text, c, h, glm::vec4(1.0f));
}

void Notice::show(std::string text) {
  // A new notice replaces one still showing and gets the full time again.
  text_ = std::move(text);
  left_ = kSeconds;
}

void Notice::draw(render::Renderer& r, glm::ivec2 size, float dt) {
  if (left_ <= 0.0f) return;
  // Counted after the check, so a notice is drawn at least once even when a single long frame uses
  // up its time.
  left_ -= dt;
  const float h = static_cast<float>(size.y) * 0.045f;
  const glm::vec2 at(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.4f);
  const glm::vec2 box = r.measureText(text_, h);
  r.overlayRect(at - box * 0.5f - h * 0.4f, at + box * 0.5f + h * 0.4f, kNoticePanel);
  r.overlayText(text_, at, h, glm::vec4(1.0f));
}

} // namespace velora::client
