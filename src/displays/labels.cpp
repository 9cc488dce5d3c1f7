/*
 * Refreshes text labels every update from the shared run state or the stored preferences; scoreee
 * also advances the score and distance that it reads back for display.
 */
#include "displays/labels.h"

#include <cmath>

#include "platform/format.h"
#include "platform/prefs.h"
#include "state/course_rules.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::displays {

namespace {
using namespace course;
constexpr float kScoreRate = 100;   // points per second
constexpr float kBoostBonus = 200;  // extra points per second during a boost
constexpr float kDistanceRate = 10; // distance per second
} // namespace

void scoreee::update() {
  if (state().gameonn.gameonn) {
    const float dt = deltaTime();
    state().score.score = state().score.score + kScoreRate * dt;
    state().score.distance = state().score.distance + kDistanceRate * dt;
    // The bonus comes on top of the base rate: a boosted frame of 0.02 s adds 2 + 4 = 6 points.
    if (state().power.poweron == kBoost) state().score.score = state().score.score + kBoostBonus * dt;
  }
  // Only the text is rounded, 12.1 showing as 13; the stored score keeps its fraction for the next
  // frame.
  self().setText(shown_(std::ceil(state().score.score)));
}

void coinsview::update() { self().setText(shown_(state().score.coins)); }

void savedtotalcoins::update() { self().setText(shown_(prefs().get(keys::coinsA))); }

void lastscoreview::update() { self().setText(shown_(prefs().get(keys::lastscore))); }

// Any stored value other than exactly 1 reads as off.
void soundview::update() { self().setText(prefs().get(keys::volumeintt) == 1 ? on : off); }

void cameraview::update() { self().setText(prefs().get(keys::cammode) == 1 ? close : chase); }

} // namespace velora::displays
