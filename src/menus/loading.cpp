/*
 * Keeps its progress in the object's own x scale, which start empties and update widens until the
 * scene loads.
 */
#include "menus/loading.h"

#include "menus/targets.h"
#include "platform/engine.h"

namespace velora::menus {

namespace {
constexpr float kFull = 1;
} // namespace

void loading::start() { self().setLocalScale({0, 1, 1}); }

void loading::update() {
  const float width = self().localScale().x;
  // With load_speed 0.25 the bar is full on the fourth update.
  if (width < kFull) self().setLocalScale({width + load_speed, 1, 1});
  // Read again, so the step that fills the bar also loads the scene.
  if (self().localScale().x >= kFull) {
    engine().loadScene(lev);
    engine().setTimeScale(kRunningTimeScale);
  }
}

} // namespace velora::menus
