#pragma once
#include "platform/registry.h"

namespace velora::menus {

// A back button: a touch goes to `lev`, or to "Game" in play mode 3.
class back1 : public Component {
public:
  std::string lev;

  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(lev)
};

// The back button for TV boxes: a touch as back1; the remote button only
// resets the time scale, and goes to "Game" in play mode 3.
class _tvback : public Component {
public:
  std::string lev;

  void onPress() override;
  void onRelease() override;
  void update() override;

  VELORA_FIELDS(lev)
};

} // namespace velora::menus
