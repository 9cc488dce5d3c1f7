#include "menus/targets.h"

#include "state/fields.h"

namespace velora::menus {

namespace {
constexpr float kStraightToGameMode = 3; // the only play mode with a meaning
} // namespace

bool straightToGame() { return state::playmode.playmode == kStraightToGameMode; }

std::string modeTarget(const std::string& lev) { return straightToGame() ? kGameScene : lev; }

std::string playTarget(const std::string& lev) {
  if (straightToGame()) return kGameScene;
  if (state::playvr.vr) return kVrScene;
  return lev;
}

} // namespace velora::menus
