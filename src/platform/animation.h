#pragma once
// Animation controllers: named float and bool parameters, and the optional
// clips of a scene's "animator" object that turn them into motion. Stepping
// runs in the engine, so the headless runner sees the same motion as the game.
#include <nlohmann/json.hpp>

#include "platform/object.h"

namespace velora {

class Engine;

struct AnimationClipSet {
  nlohmann::json source;
};

// Builds an object's controller from its scene description (true, or an object).
Animator makeAnimator(const nlohmann::json& description);
// Advances every clip of every active controller by the frame time.
void stepAnimations(Engine& engine);

} // namespace velora
