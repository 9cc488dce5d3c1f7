#include "displays/lastscore.h"

#include "platform/format.h"
#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::displays {

namespace {
constexpr float kNoBest = 1;     // a stored best at or below this is no best yet
constexpr float kStartScale = 4; // the banner's scale when it appears
constexpr float kBannerTime = 2; // seconds the banner shows
} // namespace

void lastscore::start() {
  highscore.setActive(false);
  tim = 0;
}

void lastscore::update() {
  self().setText(shown_(prefs().get(keys::lastscore)));
  if (highscore && state().gameonn.gamerun) banner();
}

// The condition keeps holding after the banner has hidden, so on later frames
// the banner is shown, scaled and hidden again within the frame; tim is not
// set back, so it is never seen again in this scene.
void lastscore::banner() {
  const float best = prefs().get(keys::lastscore);
  if (state().score.score > best && best > kNoBest) highscorepopup = true;
  if (!highscorepopup) return;
  highscore.setActive(true);
  highscore.setLocalScale({kStartScale - tim, kStartScale - tim, 1});
  tim = tim + deltaTime();
  if (tim > kBannerTime) {
    highscorepopup = false;
    highscore.setActive(false);
  }
}

} // namespace velora::displays
