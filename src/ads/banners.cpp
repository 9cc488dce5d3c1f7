/*
 * Lays out a scene's banners on start: each placement runs initAdmob first, then shows or removes
 * banners.
 */
#include "ads/banners.h"

namespace velora::ads {

void banner_top::start() {
  log(kStartLine);
  initAdmob();
  showBanner(AdPosition::Top);
}

void banner_bottom::start() {
  log(kStartLine);
  initAdmob();
  showBanner(AdPosition::Bottom);
}

void netive::start() {
  log(kStartLine);
  initAdmob();
  showNative(kNativeLarge, AdPosition::Middle);
  // The normal banner is removed only after the native one has been requested.
  ad->removeBanner(kDefaultBanner);
}

void netivhide::start() {
  initAdmob();
  ad->removeNativeBanner(kDefaultNativeBanner);
}

void B_hide::start() {
  log(kStartLine);
  initAdmob();
  ad->removeNativeBanner(kDefaultNativeBanner);
  ad->removeBanner(kDefaultBanner);
}

} // namespace velora::ads
