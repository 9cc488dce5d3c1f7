// Pickups and power-ups: coins, stars, the boost, the magnet and the battery.
#include "components.h"
#include "pickups/coins.h"
#include "pickups/power.h"
#include "pickups/powerups.h"
#include "platform/registry.h"

namespace velora::pickups {

void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, getcoins);
  VELORA_REGISTER(r, getcoins1);
  VELORA_REGISTER(r, coinselect);
  VELORA_REGISTER(r, star);
  VELORA_REGISTER(r, getpower);
  VELORA_REGISTER(r, getmagnet);
  VELORA_REGISTER(r, getbattery);
  VELORA_REGISTER(r, power);
  VELORA_REGISTER(r, power1);
}

} // namespace velora::pickups
