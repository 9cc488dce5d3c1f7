#pragma once
// What every AdMob placement shares: the five ids, the reference to the
// process's one ad-network bridge, the set-up `initAdmob`, and the four event
// handlers, which only write their line to the debug log. The handlers are
// attached by the set-up and detached when the component is destroyed, and a
// handler never runs for a component that is gone.
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/services.h"

// The fields every placement inherits, for the head of a placement's own
// VELORA_FIELDS list.
#define VELORA_ADMOB_FIELDS appID, bannerID, interstitialID, videoID, nativeBannerID, ad

namespace velora::ads {

// Native banner sizes, in the bridge's size units.
struct NativeSize {
  int width, height;
};
inline constexpr NativeSize kNativeWide{320, 280};
inline constexpr NativeSize kNativeSquare{200, 200};
inline constexpr NativeSize kNativeLarge{500, 280};

// A placement's reference to the bridge (`ad`). Empty until the set-up; calls
// through an empty one reach a bridge that stays off.
struct BridgeRef {
  AdBridge* bridge = nullptr;
  AdBridge* operator->() const;
};

class AdmobPlacement : public Component {
public:
  ~AdmobPlacement() override;

  std::string appID, bannerID, interstitialID, videoID, nativeBannerID;
  BridgeRef ad;

  VELORA_FIELDS(VELORA_ADMOB_FIELDS)

protected:
  void initAdmob();
  // A smart-size banner, or a native banner, with margin 0 under the default names.
  void showBanner(AdPosition position);
  void showNative(NativeSize size, AdPosition position);
  virtual void onBannerEvent(const std::string& eventName, const std::string& msg);
  virtual void onInterstitialEvent(const std::string& eventName, const std::string& msg);
  virtual void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);
  virtual void onNativeBannerEvent(const std::string& eventName, const std::string& msg);

private:
  using Handler = void (AdmobPlacement::*)(const std::string&, const std::string&);
  void attach(AdKind kind, Handler handler);
  struct Attached {
    AdBridge* bridge;
    int token;
  };
  std::vector<Attached> attached_;
};

// The start line that several placements write before their set-up.
inline constexpr const char* kStartLine = "start velora demo-------------";
// The instance names under which the bridge keeps the shown banners.
inline constexpr const char* kDefaultBanner = "defaultBanner";
inline constexpr const char* kDefaultNativeBanner = "defaultNativeBanner";
// "showads" while an after-run ad is due.
inline constexpr float kShowadsDue = 1;

} // namespace velora::ads

namespace velora {

// `ad` by name: "bridge" once the set-up has taken the bridge, null before;
// null drops it, "bridge" takes the process's bridge.
template <> struct FieldCodec<ads::BridgeRef> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool check(const Json& j) { return j.is_null() || j == "bridge"; }
  static void set(ads::BridgeRef& v, const Json& j, const RefResolver& r);
  static Json get(const ads::BridgeRef& v) { return v.bridge ? Json("bridge") : Json(nullptr); }
};

} // namespace velora
