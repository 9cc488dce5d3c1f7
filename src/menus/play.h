#pragma once
#include "platform/registry.h"

namespace velora::menus {

// The play button. A touch goes to "Game" in play mode 3, else to "vr" with
// headset play chosen, else to `lev`; the remote button always goes to "Game".
class Play : public Component {
public:
  std::string lev;

  void onPress() override;
  void update() override;
  void onRelease() override;

  VELORA_FIELDS(lev)
};

} // namespace velora::menus
