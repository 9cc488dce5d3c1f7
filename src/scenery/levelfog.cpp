#include "scenery/levelfog.h"

#include <algorithm>

#include "platform/engine.h"
#include "state/fields.h"

namespace velora::scenery {

void levelfog::update() {
  // Before the first level (speed factor 0 until the gate's start) the fog is at rest.
  const float raised = std::max(state().gamestart.speed - 1.0f, 0.0f);
  RenderSettings look = engine().renderSettings();
  look.fogStart = fogStart - startPerLevel * raised;
  look.fogEnd = fogEnd - endPerLevel * raised;
  engine().setRenderSettings(look);
}

} // namespace velora::scenery
