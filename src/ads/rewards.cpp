/*
 * Pays coins into the wallet preference coinsA and runs small buttons around the ads. In video_GO
 * a press only starts the sequence by setting addcoins; update then counts frames through burst,
 * payment and removal. The other classes act at once in their callbacks.
 */
#include "ads/rewards.h"

#include "ads/resources.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "state/prefkeys.h"

namespace velora::ads {

namespace {
constexpr float kVideoReward = 100;
constexpr float kPressReward = 10;
constexpr float kDemoWallet = 10000000;
constexpr float kBurstFrame = 1, kPayFrame = 2, kEndFrame = 10;
} // namespace

void video_GO::start() {
  self().addAudio();
  aud = self();
  addcoins = false;
  addtim = 0;
  engine().setTimeScale(1);
}

void video_GO::onPress() {
  if (!engine().videoAds().ready()) return;
  engine().videoAds().show();
  addcoins = true;
  aud.setClip(kButtonClip);
  aud.play();
  // With the collider off, the button takes no second press in the frames before it is destroyed.
  self().setColliderEnabled(false);
}

void video_GO::update() {
  if (!addcoins) return;
  addtim += 1;
  if (addtim == kBurstFrame) instantiate(loadTemplate(kCoinBurst), self().position(), self().rotation());
  // The equality test pays on one frame only: a wallet of 50 becomes 150.
  if (addtim == kPayFrame) prefs().set(keys::coinsA, prefs().get(keys::coinsA) + kVideoReward);
  if (addtim == kEndFrame) {
    addcoins = false;
    destroy(self());
  }
}

void getcoinsfromvideo::onPress() {
  prefs().set(keys::coinsA, prefs().get(keys::coinsA) + kPressReward);
  prefs().save();
  self().setColliderEnabled(false);
}

void getcoinsfromvideo::onRelease() { self().setColliderEnabled(true); }

void closeadd::onRelease() { banner.setActive(false); }

void demoscore::start() { prefs().set(keys::coinsA, kDemoWallet); }

} // namespace velora::ads
