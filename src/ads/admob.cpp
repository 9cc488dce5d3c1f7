/*
 * Connects a placement to the process's ad bridge. Set-up copies the ids from the game settings,
 * takes the bridge, attaches one handler per ad kind and then initializes the network. Bridge
 * events come back through those handlers until the destructor detaches them.
 */
#include "ads/admob.h"

#include "platform/engine.h"
#include "platform/services_off.h"
#include "platform/settings.h"

namespace velora::ads {

// Never yields null: before set-up, or once the reference is dropped, calls land on one shared
// AdsOff.
AdBridge* BridgeRef::operator->() const {
  static AdsOff off;
  return bridge ? bridge : &off;
}

AdmobPlacement::~AdmobPlacement() {
  // Uses the bridge stored with each token, since `ad` can be emptied by name after the set-up.
  for (const Attached& a : attached_) a.bridge->detach(a.token);
}

void AdmobPlacement::initAdmob() {
  const GameSettings& ids = engine().gameSettings();
  appID = ids.appID;
  bannerID = ids.bannerID;
  interstitialID = ids.interstitialID;
  videoID = ids.videoID;
  nativeBannerID = ids.nativeBannerID;
  AdProperties properties;
  properties.isTesting = false;
  // Must precede the attach calls, which read this pointer directly, without the AdsOff fallback.
  ad.bridge = &engine().ads();
  attach(AdKind::Banner, &AdmobPlacement::onBannerEvent);
  attach(AdKind::Interstitial, &AdmobPlacement::onInterstitialEvent);
  attach(AdKind::Rewarded, &AdmobPlacement::onRewardedVideoEvent);
  attach(AdKind::Native, &AdmobPlacement::onNativeBannerEvent);
  ad->initialize(appID, properties);
}

void AdmobPlacement::showBanner(AdPosition position) {
  ad->showBanner(bannerID, AdSize::SmartBanner, position, 0, kDefaultBanner);
}

void AdmobPlacement::showNative(NativeSize size, AdPosition position) {
  ad->showNativeBanner(nativeBannerID, size.width, size.height, position, 0, kDefaultNativeBanner);
}

void AdmobPlacement::attach(AdKind kind, Handler handler) {
  AdBridge* bridge = ad.bridge;
  // The lambda holds a raw `this`, so it tests the lifetime handle first. The handlers are
  // virtual, so a subclass's override runs.
  const int token =
      bridge->attach(kind, [this, handler, alive = lifetime()](const std::string& e, const std::string& m) {
        if (!alive.expired()) (this->*handler)(e, m);
      });
  attached_.push_back({bridge, token});
}

void AdmobPlacement::onBannerEvent(const std::string& eventName, const std::string& msg) {
  log("handler onAdmobBannerEvent---", eventName, "   ", msg);
}

void AdmobPlacement::onInterstitialEvent(const std::string& eventName, const std::string& msg) {
  log("handler onAdmobEvent---", eventName, "   ", msg);
}

void AdmobPlacement::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
  log("handler onRewardedVideoEvent---", eventName, "  rewarded: ", msg);
}

void AdmobPlacement::onNativeBannerEvent(const std::string& eventName, const std::string& msg) {
  log("handler onAdmobNativeBannerEvent---", eventName, "   ", msg);
}

} // namespace velora::ads

namespace velora {

void FieldCodec<ads::BridgeRef>::set(ads::BridgeRef& v, const Json& j, const RefResolver& r) {
  // Without an engine in the resolver, even "bridge" leaves the reference empty.
  v.bridge = j.is_null() || !r.engine ? nullptr : &r.engine->ads();
}

} // namespace velora
