#pragma once
#include "platform/registry.h"

namespace velora::menus {

// The headset-play button. Its scene starts without headset play; a press
// chooses it together with the control method `num`, and the release loads `lev`.
class playvr : public Component {
public:
  std::string lev;
  float num = 0;
  SoundClip sound;

  void start() override;
  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(lev, num, sound)
};

} // namespace velora::menus
