#pragma once
// The game's components and the scenes built from them, as every program that
// plays the game holds them: make it, then add the game's assets (or a scene
// of one's own).
#include "platform/registry.h"
#include "platform/scene.h"

namespace velora::client {

struct GameScenes {
  GameScenes(); // with every component of the game registered
  GameScenes(const GameScenes&) = delete;
  GameScenes& operator=(const GameScenes&) = delete;
  ComponentRegistry registry;
  SceneLibrary scenes{registry};
};

} // namespace velora::client
