/*
 * Fills one registry with the component types of the game's subsystems by calling each one's
 * registerComponents in turn; a new subsystem needs a call here besides its own function.
 */
#include "components.h"

namespace velora {

void registerGameComponents(ComponentRegistry& registry) {
  run::registerComponents(registry);
  vehicle::registerComponents(registry);
  track::registerComponents(registry);
  pickups::registerComponents(registry);
  menus::registerComponents(registry);
  displays::registerComponents(registry);
  hangar::registerComponents(registry);
  audio::registerComponents(registry);
  scenery::registerComponents(registry);
  ads::registerComponents(registry);
  daily::registerComponents(registry);
  options::registerComponents(registry);
}

} // namespace velora
