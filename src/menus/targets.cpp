/*
 * Turns the play mode and the headset flag in the shared state into a scene name, without changing
 * either.
 */
#include "menus/targets.h"

#include "state/fields.h"

namespace velora::menus {

namespace {
constexpr float kStraightToGameMode = 3; // the only play mode with a meaning
} // namespace

bool straightToGame(const state::ClassFields& s) { return s.playmode.playmode == kStraightToGameMode; }

std::string modeTarget(const state::ClassFields& s, const std::string& lev) {
  return straightToGame(s) ? kGameScene : lev;
}

std::string playTarget(const state::ClassFields& s, const std::string& lev) {
  // Mode 3 is tested first, so it wins over a headset choice.
  if (straightToGame(s)) return kGameScene;
  if (s.playvr.vr) return kVrScene;
  return lev;
}

} // namespace velora::menus
