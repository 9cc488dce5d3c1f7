#include "ads/r_video.h"

#include "ads/resources.h"
#include "platform/prefs.h"
#include "state/prefkeys.h"

namespace velora::ads {

namespace {
constexpr float kReward = 100;
constexpr float kGoneAfter = 3; // seconds from the completion to the button's end
constexpr const char* kCompleted = "onRewardedVideoCompleted";
} // namespace

void R_video::start() {
  initAdmob();
  if (!ad->rewardedVideoReady()) ad->loadRewardedVideo(videoID);
  self().addAudio();
  aud = self();
}

void R_video::onPress() {
  if (!ad->rewardedVideoReady()) return;
  ad->showRewardedVideo();
  instantiate(loadTemplate(kCoinBurst), self().position(), self().rotation());
  coin_plus = kReward;
  aud.setClip(kClickClip);
  aud.play();
  self().setColliderEnabled(false);
}

// Only the button that showed the video is paid; the wallet write waits for
// another component's save.
void R_video::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
  AdmobPlacement::onRewardedVideoEvent(eventName, msg);
  if (eventName != kCompleted || !(coin_plus > 0)) return;
  prefs().set(keys::coinsA, prefs().get(keys::coinsA) + coin_plus);
  coin_plus = 0;
  destroy(self(), kGoneAfter);
}

} // namespace velora::ads
