#pragma once
#include "platform/registry.h"

namespace velora::menus {

// A loading bar: the object's x scale grows from 0 by `load_speed` per frame
// (not per second), and once it is full `lev` loads.
class loading : public Component {
public:
  std::string lev;
  float load_speed = 0;

  void start() override;
  void update() override;

  VELORA_FIELDS(lev, load_speed)
};

} // namespace velora::menus
