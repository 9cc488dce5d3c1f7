#include "hangar/buyjet.h"

#include "hangar/jets.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::hangar {

namespace {
constexpr float kOwned = 1; // an ownership key reads exactly this for a bought jet

// The jet number 1 to 9 of the shown jet; 0 for the free jet; -1 for any other value.
int jetShown(const state::ClassFields& s) {
  const float n = s.selectplayer1.playernummain;
  for (int jet = 0; jet < kJets; ++jet)
    if (n == static_cast<float>(jet)) return jet;
  return -1;
}
} // namespace

float buyjet::price(int jet) const {
  const float prices[kJets] = {0,          plain1cost, plain2cost, plain3cost, plain4cost,
                               plain5cost, plain6cost, plain7cost, plain8cost, plain9cost};
  return prices[jet];
}

void buyjet::start() {
  mess.setActive(false);
  state().selectplayer1.playernummain = prefs().get(keys::plainum);
}

void buyjet::showForSale(bool forSale) {
  lock.setRendererEnabled(forSale);
  self().setColliderEnabled(forSale);
  buybutton.setActive(forSale);
}

// A shown number that is no jet leaves everything as the last frame left it.
void buyjet::update() {
  const int n = jetShown(state());
  if (n == 0) {
    showForSale(false);
    ttext.setText("Free");
    prefs().set(keys::playernum, 0);
    prefs().save();
  } else if (n > 0 && prefs().get(keys::plain[n]) == kOwned) {
    showForSale(false);
    ttext.setText("Purchased");
    prefs().set(keys::playernum, static_cast<float>(n));
    prefs().save();
  } else if (n > 0) {
    showForSale(true);
    ttext.setText(formatNumber(price(n)));
  }
}

void buyjet::onPress() {
  const int n = jetShown(state());
  if (n > 0) purchase(n);
  self().setColor(kPressed);
  self().setClip(audi.name);
  self().play();
}

// The purchase is saved at once, in one save: storage never holds the charged
// wallet without the jet, whatever stops the process.
void buyjet::purchase(int jet) {
  const float wallet = prefs().get(keys::coinsA);
  if (!(wallet >= price(jet))) {
    mess.setActive(true);
    return;
  }
  prefs().set(keys::coinsA, wallet - price(jet));
  prefs().set(keys::plain[jet], kOwned);
  prefs().set(keys::plainum, static_cast<float>(jet));
  prefs().save();
  mess.setActive(false);
}

void buyjet::onRelease() { self().setColor(kWhite); }

} // namespace velora::hangar
