#pragma once
// The scenes that the code itself names, and where the play buttons go for
// the play mode and the headset choice.
#include <string>

#include "state/fields.h"

namespace velora::menus {

inline const std::string kGameScene = "Game";
inline const std::string kVrScene = "vr";
inline const std::string kQuitScene = "onlyquit";

// The time scale of a running game (the pause overlay sets 0).
inline constexpr float kRunningTimeScale = 1;

// Play mode 3 sends the play and back buttons straight to "Game".
bool straightToGame(const state::ClassFields& s);
// "Game" in play mode 3, otherwise `lev`.
std::string modeTarget(const state::ClassFields& s, const std::string& lev);
// "Game" in play mode 3, otherwise "vr" when headset play is chosen, otherwise `lev`.
std::string playTarget(const state::ClassFields& s, const std::string& lev);

} // namespace velora::menus
