#pragma once
// What the fuzz targets share: the game's component types and scenes, loaded
// once per process, and a short headless run of a scene.
#include <cstddef>
#include <cstdint>
#include <string>

#include "components.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "state/fields.h"

namespace velora::fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

inline const ComponentRegistry& gameRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    registerGameComponents(r);
    return r;
  }();
  return registry;
}

// The game's own scenes and resources; inputs add theirs next to them.
inline SceneLibrary& gameScenes() {
  static SceneLibrary* scenes = [] {
    auto* s = new SceneLibrary(gameRegistry());
    s->loadGameAssets(VELORA_ASSETS_DIR);
    return s;
  }();
  return *scenes;
}

// Loads the scene as a fresh process would and runs a few frames of different
// lengths, so that what the readers let through also meets the engine and the
// components.
inline void runScene(const SceneLibrary& scenes, const std::string& name) {
  MemoryStorage storage;
  MemoryPrefStore prefs(storage);
  HeadlessServices services;
  Random random(1);
  Engine engine(EngineDescription{.scenes = scenes, .services = services.wire(prefs, random)});
  engine.loadScene(name);
  for (float dt : {1.0f / 60.0f, 0.0f, 0.25f, 1.0f / 60.0f}) engine.frame(dt);
}

} // namespace velora::fuzz
