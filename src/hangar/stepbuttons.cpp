#include "hangar/stepbuttons.h"

#include "hangar/jets.h"
#include "platform/input.h"
#include "state/fields.h"

namespace velora::hangar {

namespace {

// The step's feedback, given even when the number stayed at its bound. A key
// step has no release, so the control keeps alpha 0.6 until it is pressed.
void feedback(const ObjRef& control, const SoundClip& clip) {
  control.setColor(kPressed);
  control.setClip(clip.name);
  control.play();
}

// Collider and renderer together; the object stays active, so its key still works.
void showControl(const ObjRef& control, bool on) {
  control.setColliderEnabled(on);
  control.setRendererEnabled(on);
}
} // namespace

void seletplayerbutton::stepUp() {
  float& shown = state().selectplayer1.playernummain;
  if (shown < kLastJet) shown = shown + 1;
  feedback(self(), audi);
}

void seletplayerbutton::update() {
  if (input().keyDown(Key::RightArrow)) stepUp();
  showControl(self(), state().selectplayer1.playernummain <= kLastJet - 1);
}

void seletplayerbutton::onPress() { stepUp(); }

void seletplayerbutton::onRelease() { self().setColor(kWhite); }

void seletplayerbutton1::stepDown() {
  float& shown = state().selectplayer1.playernummain;
  if (shown > 0) shown = shown - 1;
  feedback(self(), audi);
}

void seletplayerbutton1::update() {
  if (input().keyDown(Key::LeftArrow)) stepDown();
  showControl(self(), state().selectplayer1.playernummain >= 1);
}

void seletplayerbutton1::onPress() { stepDown(); }

void seletplayerbutton1::onRelease() { self().setColor(kWhite); }

} // namespace velora::hangar
