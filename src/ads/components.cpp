// Ads and rewards: the AdMob placements, the rewarded video and coin rewards,
// the video-ad buttons and the connectivity check.
#include "components.h"
#include "ads/admoba.h"
#include "ads/banners.h"
#include "ads/fullscreen.h"
#include "ads/netcheck.h"
#include "ads/r_video.h"
#include "ads/rewards.h"
#include "ads/videoads.h"

namespace velora::ads {

void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, admobA);
  VELORA_REGISTER(r, banner_top);
  VELORA_REGISTER(r, banner_bottom);
  VELORA_REGISTER(r, netive);
  VELORA_REGISTER(r, netivhide);
  VELORA_REGISTER(r, B_hide);
  VELORA_REGISTER(r, fullscreen);
  VELORA_REGISTER(r, fullscreen1);
  VELORA_REGISTER(r, R_video);
  VELORA_REGISTER(r, video_GO);
  VELORA_REGISTER(r, getcoinsfromvideo);
  VELORA_REGISTER(r, video);
  VELORA_REGISTER(r, video1);
  VELORA_REGISTER(r, video2);
  VELORA_REGISTER(r, closeadd);
  VELORA_REGISTER(r, demoscore);
  VELORA_REGISTER(r, netcheck);
}

} // namespace velora::ads
