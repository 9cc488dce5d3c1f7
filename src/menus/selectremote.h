#pragma once
#include "platform/registry.h"

namespace velora::menus {

// A button for the remote steering sub-mode `cp` (0 accelerometer, 1 pointer
// motion). A press chooses it and remembers it under "joy"; every frame the
// button is red while "joy" holds its sub-mode and white otherwise.
class selectremote : public Component {
public:
  float cp = 0;

  void update() override;
  void onPress() override;

  VELORA_FIELDS(cp)
};

// The same choice without the highlight.
class selectremote1 : public Component {
public:
  float cp = 0;

  void onPress() override;

  VELORA_FIELDS(cp)
};

} // namespace velora::menus
