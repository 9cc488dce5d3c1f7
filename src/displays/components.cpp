// Score and wallet displays: the run's counters and labels, the new-best
// banner, the wallet switch and the hidden reset; the menu's settings in words.
#include "components.h"
#include "displays/checkcoins.h"
#include "displays/labels.h"
#include "displays/lastscore.h"
#include "displays/resetscore.h"
#include "platform/registry.h"

namespace velora::displays {

void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, scoreee);
  VELORA_REGISTER(r, coinsview);
  VELORA_REGISTER(r, savedtotalcoins);
  VELORA_REGISTER(r, lastscoreview);
  VELORA_REGISTER(r, soundview);
  VELORA_REGISTER(r, cameraview);
  VELORA_REGISTER(r, lastscore);
  VELORA_REGISTER(r, checkcoins);
  VELORA_REGISTER(r, resetscore);
  VELORA_REGISTER(r, highscorepopup);
}

} // namespace velora::displays
