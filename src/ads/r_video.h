#pragma once
#include "ads/admob.h"

namespace velora::ads {

// A button that plays a rewarded video; the video watched to the end pays
// 100 coins into the wallet, once, and the button goes 3 s later.
class R_video : public AdmobPlacement {
public:
  void start() override;
  void onPress() override;

  VELORA_FIELDS(VELORA_ADMOB_FIELDS, coin_plus, aud)

protected:
  void onRewardedVideoEvent(const std::string& eventName, const std::string& msg) override;

private:
  float coin_plus = 0; // the reward the press has earned, paid on completion
  ObjRef aud;          // the object whose sound emitter plays (its own)
};

} // namespace velora::ads
