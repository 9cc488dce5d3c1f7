#include "platform/animation.h"

#include "platform/engine.h"

namespace velora {

Animator makeAnimator(const nlohmann::json& description) {
  Animator a;
  if (description.is_object()) a.clips = std::make_shared<AnimationClipSet>(AnimationClipSet{description});
  return a;
}

void stepAnimations(Engine&) {}

} // namespace velora
