/*
 * soundchange1 writes its soundnum into shared state and soundloop polls that value on every
 * update, so neither calls the other. The first frame of a choice acts and zeroes the other two
 * counters, so switching back to one of them acts again.
 */
#include "audio/music.h"

#include "platform/engine.h"
#include "state/fields.h"

namespace velora::audio {

namespace {
constexpr float kSilence = 0;
constexpr float kMusic1 = 1;
constexpr float kMusic2 = 2;
} // namespace

void soundloop::start() {
  engine().keepAlive(self().id());
  tim1 = 0;
  tim2 = 0;
  tim3 = 0;
  engine().setSleepNever(true);
}

void soundloop::update() {
  // A value other than 0, 1 or 2 matches no branch: the counters stand still and the player is
  // left as it was.
  const float d = state().soundloop.destroysound2;
  if (d == kMusic1) {
    tim1 = tim1 + 1;
    if (tim1 == 1) {
      self().setClip(sou1.name);
      self().play();
      tim2 = 0;
      tim3 = 0;
    }
  }
  if (d == kMusic2) {
    tim2 = tim2 + 1;
    if (tim2 == 1) {
      self().setClip(sou2.name);
      self().play();
      tim3 = 0;
      tim1 = 0;
    }
  }
  if (d == kSilence) {
    tim3 = tim3 + 1;
    if (tim3 == 1) {
      self().stop();
      tim1 = 0;
      tim2 = 0;
    }
  }
}

void soundchange1::start() { state().soundloop.destroysound2 = soundnum; }

void soundchange1::update() { state().soundloop.destroysound2 = soundnum; }

} // namespace velora::audio
