// Scenery effects: decorative colour, texture and spin animators.
#include "components.h"
#include "platform/registry.h"
#include "scenery/colour.h"
#include "scenery/levelfog.h"
#include "scenery/spin.h"

namespace velora::scenery {

// Hands the scenery classes to the registry. The first four are declared in colour.h and levelfog
// in levelfog.h. The roll3 named here is a component class, distinct from the state::roll3 values
// that level-ups change.
void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, colorlerp);
  VELORA_REGISTER(r, colorlerp1);
  VELORA_REGISTER(r, bganimate);
  VELORA_REGISTER(r, textureroll);
  VELORA_REGISTER(r, roll2);
  VELORA_REGISTER(r, roll3);
  VELORA_REGISTER(r, roll4);
  VELORA_REGISTER(r, rollfan);
  VELORA_REGISTER(r, rollondummy);
  VELORA_REGISTER(r, keeproll);
  VELORA_REGISTER(r, democont);
  VELORA_REGISTER(r, rollwave);
  VELORA_REGISTER(r, levelfog);
}

} // namespace velora::scenery
