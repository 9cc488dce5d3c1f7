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
  // An engine on these services; the rest of its description as given.
  EngineDescription describe(const SceneLibrary& scenes) {
    return {.scenes = scenes, .services = services.wire(prefs, random)};
  }
  std::unique_ptr<Engine> makeEngine(const SceneLibrary& scenes, float physicsStep = 0.02f) {
    EngineDescription d = describe(scenes);
    d.physicsStep = physicsStep;
    return std::make_unique<Engine>(d);
  }
};

} // namespace velora::testing
