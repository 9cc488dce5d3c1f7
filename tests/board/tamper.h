#pragma once
// Tamperings of a flown run that the board's tests share.
#include <gtest/gtest.h>

#include "board/verify.h"

namespace velora::board {

// One input changed: the first steer whose other way changes the run (many
// change nothing: the jet rolls through empty air). Fails when none does.
inline void changeOneSteer(Json& j, const ComponentRegistry& registry, const std::string& assetsDir) {
  const Json original = j;
  for (std::size_t i = 0, tried = 0; i < original["steps"].size() && tried < 200; ++i) {
    const Json& s = original["steps"][i];
    if (!s.contains("key") || s["held"] != true) continue;
    ++tried;
    j = original;
    j["steps"][i]["key"] = s["key"] == "LeftArrow" ? "RightArrow" : "LeftArrow";
    if (!verifyRecording(j.dump(), registry, assetsDir).verified) return;
  }
  ADD_FAILURE() << "no steer of the first 200 changes the run";
}

} // namespace velora::board
