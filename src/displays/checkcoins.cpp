#include "displays/checkcoins.h"

#include "platform/prefs.h"
#include "state/prefkeys.h"

namespace velora::displays {

namespace {
constexpr float kEnough = 1000; // coins for which the play button shows
} // namespace

void checkcoins::update() {
  const bool enough = prefs().get(keys::coinsA) >= kEnough;
  videoadsbar.setActive(!enough);
  playbutton.setActive(enough);
}

} // namespace velora::displays
