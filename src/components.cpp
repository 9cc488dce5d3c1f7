#include "components.h"

namespace velora {

void registerGameComponents(ComponentRegistry& registry) { run::registerComponents(registry); }

} // namespace velora
