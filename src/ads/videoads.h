#pragma once
// The video-ad service's ad on a scene's start, on press, and after a run.
#include "platform/registry.h"

namespace velora::ads {

class video : public Component {
public:
  void start() override;
};

class video1 : public Component {
public:
  void onPress() override;
  void onRelease() override;
};

// Takes up the after-run request in its slot of `admobA.show_ads`.
class video2 : public Component {
public:
  int show_ads_on = 2;

  void start() override;
  void update() override;

  VELORA_FIELDS(show_ads_on)
};

} // namespace velora::ads
