// Hangar: the jet shop and choosing the jet to fly.
#include "components.h"
#include "hangar/buyjet.h"
#include "hangar/selectplayer.h"
#include "hangar/stepbuttons.h"
#include "platform/registry.h"

namespace velora::hangar {

void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, buyjet);
  VELORA_REGISTER(r, selectplayer1);
  VELORA_REGISTER(r, selectplayer);
  VELORA_REGISTER(r, seletplayerbutton);
  VELORA_REGISTER(r, seletplayerbutton1);
  VELORA_REGISTER(r, _dummyselectplayer2);
}

} // namespace velora::hangar
