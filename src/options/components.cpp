// The options screen.
#include "components.h"
#include "options/options.h"
#include "platform/registry.h"

namespace velora::options {

// Covers the four components that options.h declares; one added there needs its own line here.
void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, option);
  VELORA_REGISTER(r, optionspanel);
  VELORA_REGISTER(r, switchpanel);
  VELORA_REGISTER(r, fitscreen);
}

} // namespace velora::options
