#pragma once
#include "ads/admob.h"

namespace velora::ads {

// The configurable placement: its flags choose what it loads, shows and
// removes on start; it shows the splash interstitial, the after-run
// interstitial in its slot of the frequency counter `admobA.show_ads`, and a
// rewarded video and an interstitial on press.
class admobA : public AdmobPlacement {
public:
  bool inter_load = false;
  bool bannerup_load = false;
  bool bannerdown_load = false;
  bool netiveup_load = false;
  bool netivedown_load = false;
  bool netivecenter_load = false;
  bool video_load = false;
  bool remove_banner = false;
  bool removenative = false;
  bool onspalash = false;
  int show_ads_on = 1;
  int show_lim2 = 1;

  void start() override;
  void update() override;
  void onPress() override;
  void rewarded_video();

  VELORA_FIELDS(VELORA_ADMOB_FIELDS, inter_load, bannerup_load, bannerdown_load, netiveup_load,
                netivedown_load, netivecenter_load, video_load, remove_banner, removenative, onspalash,
                show_ads_on, show_lim2, timA, timD)
  VELORA_OPS(rewarded_video)

private:
  void afterRunInterstitial();
  float timA = 0; // frames counted while the after-run interstitial is due
  float timD = 0; // frames counted in splash mode
};

} // namespace velora::ads
