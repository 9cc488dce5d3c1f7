#include "displays/resetscore.h"

#include "platform/format.h"
#include "platform/prefs.h"
#include "state/prefkeys.h"

namespace velora::displays {

namespace {
constexpr float kHold = 2;      // seconds of holding that reset
constexpr float kLifetime = 10; // seconds after the start that the button lasts
} // namespace

void resetscore::start() {
  tim = 0;
  resett = false;
  destroy(self(), kLifetime);
}

void resetscore::onPress() { resett = true; }

void resetscore::onRelease() {
  resett = false;
  tim = 0;
}

void resetscore::update() {
  if (!resett) return;
  log("resett ", tim);
  tim = tim + deltaTime();
  if (tim > kHold) reset();
}

// Jets 4 to 9, the last jet bought and the jet flown are left as they are.
void resetscore::reset() {
  PrefStore& store = prefs();
  store.set(keys::score, 0);
  store.save();
  store.set(keys::lastscore, 0);
  store.save();
  store.set(keys::coinsA, cooins);
  store.save();
  for (int jet = 1; jet <= 3; ++jet) {
    store.set(keys::plain[jet], 0);
    store.save();
  }
  destroy(self());
}

} // namespace velora::displays
