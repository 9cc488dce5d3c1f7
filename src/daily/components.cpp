// The daily run: the screen that flies it and shows its result, the board's
// answers, and today's best on the menu.
#include "components.h"
#include "daily/dailyboard.h"
#include "daily/dailyrun.h"
#include "platform/registry.h"

namespace velora::daily {

void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, dailyrun);
  VELORA_REGISTER(r, dailysubmit);
  VELORA_REGISTER(r, dailyboard);
  VELORA_REGISTER(r, dailybest);
}

} // namespace velora::daily
