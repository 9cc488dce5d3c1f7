/*
 * Runs one play scene from start to final screen. While energy lasts, update() only keeps the menu
 * in step; once it is spent, the flag cleared there sends the same frame on into the end-of-run
 * part, which repeats every frame after that.
 */
#include "run/gameonn.h"

#include <cmath>

#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::run {

void gameonn::start() {
  state().gameonn.gameonn = true;
  finalscreen.setActive(false);
  menu.setActive(false);
  player.setActive(true);
  tim = 0;
  timm = 0;
  prefs().set(keys::gameover, 0);
  prefs().save();
  prefs().set(keys::showadds, 0);
  prefs().set(keys::show_leaderboard, 0);
  prefs().save();
}

void gameonn::update() {
  const float s = std::ceil(state().score.score);
  if (state().gameonn.gamerun) menu.setActive(true);
  if (!(state().playlife.playlife > 0)) {
    state().gameonn.gameonn = false;
    state().gameonn.gamerun = false;
    prefs().set(keys::currentscore, s);
    prefs().save();
    // The energy stays spent, so this block repeats; counting its frames lets the ad flag be set
    // on the first one only.
    timm = timm + 1;
    if (timm == 1) {
      prefs().set(keys::showads, 1);
      prefs().save();
    }
  }
  if (state().gameonn.gameonn) return;
  menu.setActive(false);
  player.setActive(false);
  finalscreen.setActive(true);
  // Storing the new best makes this test fail on the next frame; an equal score does not count.
  if (s > prefs().get(keys::score)) {
    prefs().set(keys::score, s);
    prefs().save();
    prefs().set(keys::lastscore, s);
    prefs().save();
    prefs().set(keys::gameover, 1);
    prefs().save();
    prefs().set(keys::show_leaderboard, 1);
  }
  endOfRunEffect();
}

// The effect appears once, on the first frame more than a second after the
// run ended; the timer then holds.
void gameonn::endOfRunEffect() {
  if (tim > 1) return;
  tim += deltaTime();
  if (tim > 1) instantiate(cubee, self().position(), self().rotation());
}

} // namespace velora::run
