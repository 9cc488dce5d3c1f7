#pragma once
// The headless services an engine needs in a unit test.
#include <memory>

#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace velora::testing {

struct HeadlessRig {
  MemoryStorage storage;
  MemoryPrefStore prefs{storage};
  HeadlessServices services;
  Random random;
  std::unique_ptr<Engine> makeEngine(const SceneLibrary& scenes) {
    return std::make_unique<Engine>(scenes, services.wire(prefs, random));
  }
};

} // namespace velora::testing
