// Run control: the run's lifecycle, start gate, energy, continue and counters.
#include "components.h"
#include "platform/registry.h"
#include "run/continueplaying.h"
#include "run/counters.h"
#include "run/gameonn.h"
#include "run/gamestart.h"
#include "run/playlife.h"
#include "run/score.h"

namespace velora::run {

// Hands the run's component classes to the registry. wave is declared in gamestart.h,
// fule_indicato in playlife.h, and distance, Levelno, time and timescale in counters.h; inside
// this namespace, time means that class and not the C library function.
void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, score);
  VELORA_REGISTER(r, gameonn);
  VELORA_REGISTER(r, gamestart);
  VELORA_REGISTER(r, wave);
  VELORA_REGISTER(r, playlife);
  VELORA_REGISTER(r, fule_indicato);
  VELORA_REGISTER(r, continueplaying);
  VELORA_REGISTER(r, distance);
  VELORA_REGISTER(r, Levelno);
  VELORA_REGISTER(r, time);
  VELORA_REGISTER(r, timescale);
}

} // namespace velora::run
