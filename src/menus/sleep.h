#pragma once
#include "platform/registry.h"

namespace velora::menus {

// Keeps the screen awake: the sleep time-out is set to never, every frame.
class sleep : public Component {
public:
  void update() override;
};

} // namespace velora::menus
