/*
 * Limits how long course objects stay, by a timed destroy set in start(), by contact with the
 * wall, or by both. resetblock instead reacts to the player and writes the timer that
 * createblocks1 reads.
 */
#include "track/lifetimes.h"

#include "state/course_names.h"
#include "state/fields.h"

namespace velora::track {

namespace {
constexpr float kWallLife = 4.0f;
constexpr float kAutoLife = 15.0f;
constexpr float kShown = 1.0f; // destroytim hides after this
} // namespace

void QuickPass::quickPass(ObjRef other, const SoundClip& onpass) {
  if (other.name() != names::wall) return;
  self().setClip(onpass.name);
  self().play();
  destroy(self());
}

void destroyonwall::start() { destroy(self(), desttim); }
void destroyonwall::onContact(ObjRef other) { quickPass(other, onpass); }

void destroyonwall1::onContact(ObjRef other) { quickPass(other, onpass); }

void destroywall1::start() { destroy(self(), kWallLife); }
void destroywall1::onContact(ObjRef other) { quickPass(other, onpass); }

void resetblock::onContact(ObjRef other) {
  if (other.name() != names::player) return;
  // createblocks1 stops spawning once this passes 2 s, so zeroing it gives a full new window even
  // if the old one is still open.
  state().createblocks1.obstim = 0;
  ani.setBool("move", true);
}

void auto_destroy::start() { destroy(self(), kAutoLife); }

void destroytim::start() { tim = 0; }

void destroytim::update() {
  tim = tim + deltaTime();
  if (!(tim > kShown)) return;
  self().setActive(false);
  // Cleared after hiding, so an object that is activated again gets its full second even if
  // start() does not run again.
  tim = 0;
}

} // namespace velora::track
