#pragma once
#include "platform/registry.h"

namespace velora::menus {

// In headset play the start gate opens by itself: more than 5 s after this
// component starts it raises gamestart.vrmode, and it keeps firing every 5 s.
class VRbutton : public Component {
public:
  void start() override;
  void update() override;

  VELORA_FIELDS(timer)

private:
  float timer = 0;
};

} // namespace velora::menus
