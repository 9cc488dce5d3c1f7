/*
 * Runs a placement from its flags: start advances a shared frequency counter and loads, shows or
 * removes ads, and update wraps that counter and times the splash and after-run interstitials.
 * Both wait for `inter_load`.
 */
#include "ads/admoba.h"

#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::ads {

namespace {
constexpr float kInterstitialFrame = 25;      // the one frame of the after-run interstitial
constexpr float kDueFrames = 101;             // where the after-run count stops
constexpr float kSplashFrames = 10;           // where the splash count stops
constexpr const char* kMyBanner = "mybanner"; // removed too, though nothing shows it
} // namespace

void admobA::start() {
  state().admobA.show_lim = show_lim2;
  state().admobA.show_ads += 1;
  timA = 0;
  initAdmob();
  if (inter_load && !ad->interstitialReady()) ad->loadInterstitial(interstitialID);
  if (bannerup_load) showBanner(AdPosition::Top);
  if (bannerdown_load) showBanner(AdPosition::Bottom);
  if (netiveup_load) showNative(kNativeWide, AdPosition::Top);
  if (netivedown_load) showNative(kNativeWide, AdPosition::Bottom);
  if (netivecenter_load) showNative(kNativeSquare, AdPosition::Middle);
  // Removal follows the show calls and uses the same default name, so it also hits a banner
  // requested just above.
  if (remove_banner) {
    ad->removeBanner(kDefaultBanner);
    ad->removeBanner(kMyBanner);
  }
  if (removenative) ad->removeNativeBanner(kDefaultNativeBanner);
  if (video_load && !ad->rewardedVideoReady()) ad->loadRewardedVideo(videoID);
}

void admobA::update() {
  // Wraps only above the limit: with limit 1, successive starts from 0 give 1, then 2 wrapped to
  // 0, then 1 again.
  if (state().admobA.show_ads > state().admobA.show_lim) state().admobA.show_ads = 0;
  if (!inter_load) return;
  if (onspalash && timD < kSplashFrames) {
    timD += 1;
    // One try, on the first splash frame; later frames only count.
    if (timD == 1 && ad->interstitialReady()) ad->showInterstitial();
  }
  afterRunInterstitial();
}

// Tried on exactly one frame, the 25th on which it is due.
void admobA::afterRunInterstitial() {
  if (!(prefs().get(keys::showads) == kShowadsDue && state().admobA.show_ads == show_ads_on)) return;
  // Counting on past 25 keeps the equality below from matching twice. If no ad is ready then,
  // `showads` stays set and start must zero `timA` before another try.
  if (timA < kDueFrames) timA += 1;
  if (timA == kInterstitialFrame && ad->interstitialReady()) {
    ad->showInterstitial();
    prefs().set(keys::showads, 0);
  }
}

void admobA::onPress() {
  if (video_load && ad->rewardedVideoReady()) ad->showRewardedVideo();
  if (inter_load && ad->interstitialReady()) ad->showInterstitial();
}

void admobA::rewarded_video() {
  if (video_load && ad->rewardedVideoReady()) ad->showRewardedVideo();
}

} // namespace velora::ads
