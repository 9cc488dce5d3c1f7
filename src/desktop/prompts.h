#pragma once
// Prompts in the words of the input in use. The scenes speak to a touch
// screen ("TAP TO START"); a player at a keyboard and mouse, or holding a
// controller, reads the same prompt in words for that input. Only what is
// drawn changes: the label keeps the scene's text, so the game and its rules
// see nothing of this. A text that has no other wording is drawn as it is.
#include <string>

namespace velora::desktop {

enum class InputKind { KeyboardMouse, Touch, Controller };

// What to draw for a label's `text` while `kind` is the input in use.
const std::string& promptFor(const std::string& text, InputKind kind);

} // namespace velora::desktop
