#pragma once
// What the hangar's components share about the jets.
#include <cstddef>
#include <vector>

#include "platform/objref.h"

namespace velora::hangar {

inline constexpr int kJets = 10; // jets 0 to 9; jet 0 is free
inline constexpr float kLastJet = 9;
inline constexpr Color kPressed{1, 1, 1, 0.6f}; // a hangar button while held

// Ship[a] of a scene's model array; a short array gives an empty reference.
inline ObjRef ship(const std::vector<ObjRef>& models, int a) {
  return a >= 0 && static_cast<std::size_t>(a) < models.size() ? models[static_cast<std::size_t>(a)]
                                                               : ObjRef();
}

} // namespace velora::hangar
