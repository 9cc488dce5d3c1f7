/*
 * Two toggle buttons keep a volume in prefs, each under its own key, and a third button resumes
 * paused audio. A press on a toggle only writes the pref; the next update reads it back and
 * applies it to the engine. Both toggles set the same engine volume, so if both are live the last
 * to update wins.
 */
#include "audio/soundbuttons.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::audio {

namespace {
constexpr float kOff = 0;
constexpr float kOn = 1;
constexpr float kAlphaLift = 0.2f; // the button's alpha is the stored volume plus this
} // namespace

void soundcontrol::start() {
  soundon = false;
  state().soundcontrol.startsound = prefs().get(keys::startsound) + 1;
  prefs().set(keys::startsound, state().soundcontrol.startsound);
  prefs().save();
  // A stored count of 0 has become 1 here and forces the volume to 1; a stored 1 has become 2 and
  // keeps the saved volume.
  if (state().soundcontrol.startsound <= 1) {
    prefs().set(keys::volumeintt, kOn);
    prefs().save();
    engine().setVolume(kOn);
  }
}

void soundcontrol::update() {
  const float stored = prefs().get(keys::volumeintt);
  engine().setVolume(stored);
  Color c = self().color();
  c.w = stored + kAlphaLift;
  self().setColor(c);
}

void soundcontrol::onPress() {
  prefs().set(keys::volumeintt, soundon ? kOff : kOn);
  prefs().save();
  soundon = !soundon;
}

void stopsound::start() {
  vol = prefs().get(keys::vol);
  sound_but = true;
}

void stopsound::update() {
  vol = prefs().get(keys::vol);
  engine().setVolume(vol);
  // The matches are exact: at 0.5 neither branch runs and both icons stay as they were.
  if (vol == kOff) {
    bgtexture2.setActive(false);
    bgtexture1.setActive(true);
  }
  if (vol == kOn) {
    bgtexture2.setActive(true);
    bgtexture1.setActive(false);
  }
}

void stopsound::onPress() {
  if (!sound_but) return;
  // Tests the copy from the last start or update, not a fresh read.
  if (vol == kOn)
    prefs().set(keys::vol, kOff);
  else if (vol == kOff)
    prefs().set(keys::vol, kOn);
  else
    return; // neither state: nothing toggles and the latch stays open
  prefs().save();
  sound_but = false;
}

void stopsound::onRelease() { sound_but = true; }

void soundon::onPress() { engine().setAudioPaused(false); }

} // namespace velora::audio
