#pragma once
// The headless services an engine needs in a unit test.
#include <memory>

#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace velora::testing {

struct HeadlessRig {
  MemoryStorage storage;
  MemoryPrefStore prefs{storage};
  HeadlessAudio audio;
  HeadlessAds ads;
  HeadlessPing ping;
  DebugLog log;
  Random random;
  std::unique_ptr<Engine> makeEngine(const SceneLibrary& scenes) {
    return std::make_unique<Engine>(scenes, Services{&prefs, &audio, &ads, &ads, &ping, &log, &random});
  }
};

} // namespace velora::testing
