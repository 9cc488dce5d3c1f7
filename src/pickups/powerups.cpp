/*
 * Pickups act by writing shared state: the boost and the magnet set power.poweron, which the
 * timers in power.cpp then run and clear, and the battery raises a flag.
 */
#include "pickups/powerups.h"

#include "state/course_names.h"
#include "state/course_rules.h"
#include "state/fields.h"

namespace velora::pickups {

namespace {
using namespace course;
constexpr float kBatteryLife = 5.0f;

} // namespace

void getpower::onContact(ObjRef other) {
  if (other.name() == names::player) {
    destroy(self());
    // This doesn't restart a boost already on: its timer keeps counting, so a second one taken at
    // 2 s still ends at 5 s. Taken during a magnet, it makes the timer end the magnet.
    state().power.poweron = kBoost;
    self().setRendererEnabled(false);
  }
  if (other.name() == names::wall) destroy(self(), kAfterPass);
}

void getmagnet::onContact(ObjRef other) {
  if (other.name() == names::player) {
    destroy(self());
    state().power.poweron = kMagnet;
    self().setRendererEnabled(false);
  }
  if (other.name() == names::wall) destroy(self(), kAfterPass);
}

void getbattery::start() {
  destroy(self(), kBatteryLife);
  playerpivote = find(names::coinhit);
}

void getbattery::update() {
  // A missing pivot gives distance 0, which passes both radius tests below.
  const float d = playerpivote ? distance(playerpivote.position(), self().position()) : 0.0f;
  if (d < kBoostRadius && state().power.poweron == kBoost) {
    take();
    state().score.coins = state().score.coins + 1;
    self().setRendererEnabled(false);
  }
  if (d < kMagnetRadius && state().power.poweron == kMagnet) {
    take();
    self().setRendererEnabled(false);
  }
}

void getbattery::onContact(ObjRef other) {
  if (other.name() == names::player) {
    take();
    self().setRendererEnabled(false);
  }
  if (other.name() == names::wall) destroy(self(), kAfterPass);
}

void getbattery::take() {
  instantiate(fire, self().position(), self().rotation());
  destroy(self());
  // A flag, not a count: two batteries taken before it is cleared ask only once.
  state().playlife.adbattery = true;
}

} // namespace velora::pickups
