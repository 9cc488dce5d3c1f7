#pragma once
#include "platform/registry.h"

namespace velora::menus {

// A button that loads `lev`, whatever the play mode.
class newlevel : public Component {
public:
  std::string lev;

  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(lev)
};

// A button that loads the next scene of the build order.
class nextlevel : public Component {
public:
  void onPress() override;
};

} // namespace velora::menus
