/*
 * Two interstitial placements driven by per-frame counts: one waits for ready frames, the other
 * for its counter slot and the `showads` request.
 */
#include "ads/fullscreen.h"

#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::ads {

namespace {
constexpr int kShowFrame = 9; // `fullscreen` shows on its ninth ready frame
constexpr int kLastFrame = 9; // the counts stop one above this
} // namespace

void fullscreen::start() {
  initAdmob();
  ad->loadInterstitial(interstitialID);
  tim = 0;
}

void fullscreen::update() {
  if (!ad->interstitialReady()) return;
  if (tim <= kLastFrame) {
    tim += 1;
    if (tim == kShowFrame) ad->showInterstitial();
  }
}

void fullscreen1::start() {
  initAdmob();
  if (!ad->interstitialReady()) ad->loadInterstitial(interstitialID);
  state().fullscreen1.add_count += 1;
  tim = 0;
  // Drops a request left from before this start; only one made afterwards can show an ad.
  prefs().set(keys::showads, 0);
}

void fullscreen1::update() {
  // With the defaults, starts from 0 count 1, 2, then 3 wrapped to 0, so one start in three is
  // due.
  if (state().fullscreen1.add_count > add_lim) state().fullscreen1.add_count = 0;
  if (!(state().fullscreen1.add_count == add_num && prefs().get(keys::showads) == kShowadsDue)) return;
  if (tim > kLastFrame) return;
  const bool firstDueFrame = tim == 0;
  tim += 1;
  if (firstDueFrame && ad->interstitialReady()) {
    ad->showInterstitial();
    prefs().set(keys::showads, 0);
  }
}

} // namespace velora::ads
