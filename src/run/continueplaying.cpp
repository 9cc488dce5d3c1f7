#include "run/continueplaying.h"

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::run {

namespace {
constexpr float kPriceStep = 1000;
const Color kPressed{1, 1, 1, 0.5f};
} // namespace

void continueplaying::start() {
  self().setColor(kWhite);
  state().continueplaying.needcoins = state().continueplaying.attempts * kPriceStep;
  prefs().set(keys::watchad, 0);
}

void continueplaying::update() {
  if (prefs().get(keys::coinsA) < state().continueplaying.needcoins)
    paycointext.setText("Not Enough Coins");
  else
    paycointext.setText(price_(state().continueplaying.needcoins, "Pay ", " coins"));
}

void continueplaying::onPress() { self().setColor(kPressed); }

void continueplaying::onRelease() {
  self().setColor(kWhite);
  pay();
}

// The price is not recomputed here: the raised one shows on the next final screen.
void continueplaying::pay() {
  const float wallet = prefs().get(keys::coinsA);
  if (wallet < state().continueplaying.needcoins) return;
  state().continueplaying.attempts = state().continueplaying.attempts + 1;
  paycoins = wallet - state().continueplaying.needcoins;
  prefs().set(keys::coinsA, paycoins);
  prefs().set(keys::watchad, 1);
  prefs().save();
  // The load is deferred to the next frame, so the reloaded scene starts with the flag set.
  engine().loadScene(engine().sceneIndex());
  state().score.gamecontinue = true;
}

} // namespace velora::run
