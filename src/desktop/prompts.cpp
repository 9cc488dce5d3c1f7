#include "desktop/prompts.h"

#include <array>

namespace velora::desktop {

namespace {

struct Wording {
  std::string touch; // the scene's own text
  std::string keyboardMouse, controller;
};

// The start gate's prompt (Game.json's "startprompt"); add a line here for
// any other prompt that a scene words for touch.
const std::array<Wording, 1> kWordings{{
    {"TAP TO START", "CLICK OR PRESS SPACE TO START", "PRESS A TO START"},
}};

} // namespace

const std::string& promptFor(const std::string& text, InputKind kind) {
  if (kind == InputKind::Touch) return text;
  for (const Wording& w : kWordings)
    if (text == w.touch) return kind == InputKind::Controller ? w.controller : w.keyboardMouse;
  return text;
}

} // namespace velora::desktop
