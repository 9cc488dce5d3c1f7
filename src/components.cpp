#include "components.h"

namespace velora {

void registerGameComponents(ComponentRegistry& registry) {
  run::registerComponents(registry);
  vehicle::registerComponents(registry);
}

} // namespace velora
