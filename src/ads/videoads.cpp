#include "ads/videoads.h"

#include "ads/admob.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::ads {

void video::start() {
  if (engine().videoAds().ready()) engine().videoAds().show();
}

void video1::onPress() {
  if (engine().videoAds().ready()) engine().videoAds().show();
}

void video1::onRelease() { self().setColliderEnabled(false); }

void video2::start() { state().video2.ad_count += 1; }

// The request is taken up whether or not an ad could be shown.
void video2::update() {
  if (!(prefs().get(keys::showads) == kShowadsDue && state().admobA.show_ads == show_ads_on)) return;
  if (engine().videoAds().ready()) {
    engine().videoAds().show();
    state().video2.ad_count += 1;
  }
  prefs().set(keys::showads, 0);
}

} // namespace velora::ads
