#pragma once
// The one engine fixture of the unit tests: an engine on headless services
// (a store in memory, audio and ads that record what they are asked, an echo
// that answers when told) over the test's own components and scenes, or the
// game's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/registry.h"

namespace velora::testing {

// The services of one engine.
struct HeadlessRig {
  MemoryStorage storage;
  MemoryPrefStore prefs{storage};
  HeadlessServices services;
  Random random;
  // An engine on these services; the rest of its description as the test makes it.
  EngineDescription describe(const SceneLibrary& scenes) {
    return {.scenes = scenes, .services = services.wire(prefs, random)};
  }
  std::unique_ptr<Engine> makeEngine(const SceneLibrary& scenes, float physicsStep = 0.02f) {
    EngineDescription d = describe(scenes);
    d.physicsStep = physicsStep;
    return std::make_unique<Engine>(d);
  }
};

// The game's own components and scenes, read once for the whole test program
// (a forked child inherits them).
inline const SceneLibrary& gameScenes() {
  struct Game {
    ComponentRegistry registry;
    SceneLibrary scenes{registry};
    Game() {
      registerGameComponents(registry);
      scenes.loadGameAssets(VELORA_ASSETS_DIR);
    }
  };
  static const Game game;
  return game.scenes;
}

class EngineTest : public ::testing::Test {
protected:
  ComponentRegistry registry; // the test's own components, added before its scenes
  std::unique_ptr<SceneLibrary> scenes = std::make_unique<SceneLibrary>(registry);
  HeadlessRig rig;
  std::unique_ptr<Engine> engine;
  InputState input; // what the frames hold

  // A scene of the test's own, from JSON text, last in the build order.
  void scene(const std::string& name, const std::string& json) {
    scenes->addScene(name, Json::parse(json), name);
    scenes->build.push_back(name);
  }
  // A new engine, whose first frame loads `first` (from the game's own scenes
  // when `game`).
  void boot(const std::string& first, float physicsStep = 0.02f, bool game = false) {
    engine = rig.makeEngine(game ? gameScenes() : *scenes, physicsStep);
    engine->loadScene(first);
  }
  void frames(int n = 1, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine->frame(dt, input);
  }
};

} // namespace velora::testing
