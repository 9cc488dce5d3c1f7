#pragma once
#include "platform/registry.h"

namespace velora::menus {

// A play-mode button: every scene that holds one starts at mode 0, and a press
// chooses this button's mode (no press feedback).
class playmode : public Component {
public:
  float mode = 0;

  void start() override;
  void onPress() override;

  VELORA_FIELDS(mode)
};

} // namespace velora::menus
