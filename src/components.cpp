// The game's component table: every component type that scenes may name.
#include "platform/registry.h"
#include "run/continueplaying.h"
#include "run/counters.h"
#include "run/gameonn.h"
#include "run/gamestart.h"
#include "run/playlife.h"
#include "state/score.h"

namespace velora {

void registerGameComponents(ComponentRegistry& r) {
  // Shared game state.
  r.add<shared::score>("score");
  // Run control.
  r.add<run::gameonn>("gameonn");
  r.add<run::gamestart>("gamestart");
  r.add<run::wave>("wave");
  r.add<run::playlife>("playlife");
  r.add<run::fule_indicato>("fule_indicato");
  r.add<run::continueplaying>("continueplaying");
  r.add<run::distance>("distance");
  r.add<run::Levelno>("Levelno");
  r.add<run::time>("time");
  r.add<run::timescale>("timescale");
}

} // namespace velora
