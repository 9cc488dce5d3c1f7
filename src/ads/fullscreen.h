#pragma once
// Interstitial placements that count frames.
#include "ads/admob.h"

namespace velora::ads {

// Shows the interstitial on the ninth frame on which it is ready, once per
// scene start.
class fullscreen : public AdmobPlacement {
public:
  void start() override;
  void update() override;

  VELORA_FIELDS(VELORA_ADMOB_FIELDS, tim)

private:
  int tim = 0; // frames on which an interstitial was ready, up to 10
};

// The after-run interstitial in its slot of the frequency counter
// `fullscreen1.add_count`: one try, on the first frame it is due.
class fullscreen1 : public AdmobPlacement {
public:
  int add_num = 1; // the counter's value at which it shows
  int add_lim = 2; // the highest value the counter keeps

  void start() override;
  void update() override;

  VELORA_FIELDS(VELORA_ADMOB_FIELDS, add_num, add_lim, tim)

private:
  int tim = 0; // frames counted while due, up to 10
};

} // namespace velora::ads
