/*
 * Counts coins by touch or by attraction, both of which end in Coin::collect, and gives uncounted
 * coins and stars their effects. Attraction depends on the shared power.poweron, which the pickups
 * in powerups.cpp set.
 */
#include "pickups/coins.h"

#include "state/course_names.h"
#include "state/course_rules.h"
#include "state/fields.h"

namespace velora::pickups {

namespace {
using namespace course;
constexpr float kCoinLife = 5.0f;
constexpr float kStarAfterPass = 0.5f;
} // namespace

void Coin::collect(const TemplateRef& fire, float worth) {
  if (collected_) return;
  collected_ = true;
  instantiate(fire, self().position(), self().rotation());
  // The object lives on until the frame ends, so the lines below may still use it.
  destroy(self());
  state().score.coins = state().score.coins + worth;
  self().setRendererEnabled(false);
}

void Coin::attract(const ObjRef& pivot, const TemplateRef& fire, float boostWorth) {
  if (!pivot) return;
  const float d = distance(pivot.position(), self().position());
  // poweron holds one value, so at most one of these applies. At a distance of 300 the magnet
  // collects and the boost doesn't. The first collect in a frame fixes the worth: a touch before
  // the boost's pull gives 1, not 2.
  if (d < kBoostRadius && state().power.poweron == kBoost) collect(fire, boostWorth);
  if (d < kMagnetRadius && state().power.poweron == kMagnet) collect(fire, 1);
}

void Coin::onCoinContact(ObjRef other, const TemplateRef& fire) {
  if (other.name() == names::player) collect(fire, 1);
  if (other.name() == names::wall) destroy(self(), kAfterPass);
}

void getcoins::start() {
  destroy(self(), kCoinLife);
  // Looked up once; if nothing is found, attract returns early and the coin can only be touched.
  playerpivote = find(names::coinhit);
}
void getcoins::update() { attract(playerpivote, fire, 2); }
void getcoins::onContact(ObjRef other) { onCoinContact(other, fire); }

void getcoins1::start() { playerpivote = find(names::coinhit); }
void getcoins1::update() { attract(playerpivote, fire, 1); }
void getcoins1::onContact(ObjRef other) { onCoinContact(other, fire); }

void coinselect::onContact(ObjRef other) {
  if (other.name() != names::player) return;
  instantiate(spark, self().position(), self().rotation());
  // With the collider off, the spark isn't repeated by another touch.
  self().setColliderEnabled(false);
  self().setRendererEnabled(false);
}

void star::onContact(ObjRef other) {
  if (other.name() == names::player) {
    instantiate(cubee, self().position(), self().rotation());
    self().setClip(blastsound.name);
    self().play();
    self().setRendererEnabled(false);
  }
  if (other.name() == names::wall) destroy(self(), kStarAfterPass);
}

} // namespace velora::pickups
