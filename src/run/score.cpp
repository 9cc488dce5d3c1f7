/*
 * Zeroes coins at scene start, and score and distance unless the run continues.
 */
#include "run/score.h"

#include "state/fields.h"

namespace velora::run {

void score::start() {
  if (!state().score.gamecontinue) {
    state().score.score = 0;
    state().score.distance = 0;
  }
  state().score.coins = 0;
}

} // namespace velora::run
