#include "platform/input.h"

namespace velora {

namespace {
constexpr const char* kKeyNames[] = {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape"};
}

const char* keyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

bool keyFromName(const std::string& name, Key& out) {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    if (name == kKeyNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

bool touchPhaseFromName(const std::string& name, TouchPhase& out) {
  static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                              {"moved", TouchPhase::Moved},
                                                              {"stationary", TouchPhase::Stationary},
                                                              {"ended", TouchPhase::Ended}};
  for (const auto& [n, p] : phases)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

} // namespace velora
