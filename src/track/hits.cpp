/*
 * Turns contacts into damage, camera shake, wallet credit and effects. The handlers on obstacles
 * go through obstacleHit(), some followed by passStep(); the two test for different names, so one
 * contact triggers at most one of them. playerhit sits on the jet and applies the same energy,
 * shake and credit steps itself. All of them share playlife, which decides whether a hit still
 * counts.
 */
#include "track/hits.h"

#include "platform/prefs.h"
#include "state/course_names.h"
#include "state/course_rules.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::track {

namespace {
using namespace course;
constexpr float kHit = 0.1f;       // energy taken by the members that subtract
constexpr float kCubeLife = 4.0f;  // cubeedestroy
constexpr float kLongLife = 10.0f; // cubeedestroy_gyro, destrowa
} // namespace

void HitHandler::obstacleHit(ObjRef other, EnergyStep step, const TemplateRef& cubee,
                             const TemplateRef& fire) {
  if (other.name() != names::player) return;
  instantiate(cubee, self().position(), self().rotation());
  destroy(self());
  // Destruction takes effect later, so the renderer is switched off to hide the object at once.
  // self() is still used below to place the fire.
  self().setRendererEnabled(false);
  state().score.gamecontinue = false;
  // The replacement and the removal happen even without energy; the rest does not. If cubeedestroy
  // and playerhit both react to one collision, the first sets the energy to 0 and the second stops
  // at this test, so the coins are credited once.
  if (!(state().playlife.playlife > 0)) return;
  takeEnergy(step);
  state().camshake.camshake = true;
  creditWallet();
  instantiate(fire, self().position(), self().rotation());
}

void HitHandler::passStep(ObjRef other, const SoundClip& onpass) {
  if (other.name() != names::wall) return;
  self().setClip(onpass.name);
  self().play();
  destroy(self(), kAfterPass);
}

void HitHandler::takeEnergy(EnergyStep step) const {
  float& energy = state().playlife.playlife;
  // A step from 0.05 leaves -0.05, so code that checks for an empty jet must test for not above 0,
  // as the handlers here do, and not for equality with 0.
  energy = step == EnergyStep::ToZero ? 0.0f : energy - kHit; // no lower bound
}

void HitHandler::creditWallet() const {
  prefs().set(keys::coinsA, prefs().get(keys::coinsA) + state().score.coins);
  prefs().save();
}

void cubeedestroy::start() { destroy(self(), kCubeLife); }
void cubeedestroy::onContact(ObjRef other) {
  obstacleHit(other, EnergyStep::ToZero, cubee, fire);
  passStep(other, onpass);
}

void cubeedestroy_gyro::start() { destroy(self(), kLongLife); }
void cubeedestroy_gyro::onContact(ObjRef other) {
  obstacleHit(other, EnergyStep::Minus, cubee, fire);
  passStep(other, onpass);
}

void cubeedestroy1::onContact(ObjRef other) {
  obstacleHit(other, EnergyStep::Minus, cubee, fire);
  passStep(other, onpass);
}

void destrowa::start() { destroy(self(), kLongLife); }
void destrowa::onContact(ObjRef other) { obstacleHit(other, EnergyStep::Minus, cubee, fire); }

void destroyplayer::onContact(ObjRef other) { obstacleHit(other, EnergyStep::Minus, cubee, fire); }

void playerhit::onContact(ObjRef other) {
  if (other.tag() != names::obstacle || !(state().playlife.playlife > 0)) return;
  takeEnergy(EnergyStep::ToZero);
  state().camshake.camshake = true;
  creditWallet();
  instantiate(fire, self().position(), self().rotation());
}

} // namespace velora::track
