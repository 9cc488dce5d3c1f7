#include "components.h"

namespace velora {

void registerGameComponents(ComponentRegistry& registry) {
  run::registerComponents(registry);
  displays::registerComponents(registry);
  hangar::registerComponents(registry);
  ads::registerComponents(registry);
}

} // namespace velora
