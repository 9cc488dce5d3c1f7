// The game's component table: every component type that scenes may name.
#include "platform/registry.h"
#include "run/gameonn.h"
#include "state/score.h"

namespace velora {

void registerGameComponents(ComponentRegistry& r) {
  // Shared game state.
  r.add<shared::score>("score");
  // Run control.
  r.add<run::gameonn>("gameonn");
}

} // namespace velora
