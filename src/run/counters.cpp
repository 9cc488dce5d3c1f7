/*
 * Labels that rewrite their text from the shared run state on update, plus two scene-start resets:
 * the distance, unless the run is continued, and the time scale.
 */
#include "run/counters.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/format.h"
#include "state/fields.h"

namespace velora::run {

void distance::start() {
  if (!state().score.gamecontinue) state().score.distance = 0;
}

void distance::update() { self().setText(shown_(std::ceil(state().score.distance), {}, "Km")); }

void Levelno::update() { self().setText(shown_(state().wave.wave, "LevelUp:")); }

void time::update() { self().setText(shown_(state().time.tTime)); }

void timescale::start() { engine().setTimeScale(1); }

} // namespace velora::run
