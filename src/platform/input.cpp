/*
 * Translates keys and touch phases to their names and back by searching two small constant tables.
 */
#include "platform/input.h"

#include <utility>

namespace velora {

namespace {
// Indexed by the value of Key, so the order must follow the enum and a new key needs its name
// here.
constexpr const char* kKeyNames[] = {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape"};
const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                      {"moved", TouchPhase::Moved},
                                                      {"stationary", TouchPhase::Stationary},
                                                      {"ended", TouchPhase::Ended}};
} // namespace

const char* keyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

// out is written only on a match; an unknown name leaves it as it was.
bool keyFromName(const std::string& name, Key& out) {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    if (name == kKeyNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

bool touchPhaseFromName(const std::string& name, TouchPhase& out) {
  for (const auto& [n, p] : kPhases)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

const char* touchPhaseName(TouchPhase p) {
  for (const auto& [n, phase] : kPhases)
    if (phase == p) return n;
  // Reached only by a value outside the enum, since the table holds all four phases.
  return "?";
}

} // namespace velora
