#include "components.h"

namespace velora {

void registerGameComponents(ComponentRegistry& registry) {
  run::registerComponents(registry);
  track::registerComponents(registry);
  pickups::registerComponents(registry);
}

} // namespace velora
