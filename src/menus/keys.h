#pragma once
// Buttons driven by the Escape key and the TV remote's button.
#include "platform/registry.h"

namespace velora::menus {

// Escape going down loads `lev` and paints the button red.
class tv_back : public Component {
public:
  std::string lev;

  void update() override;

  VELORA_FIELDS(lev)
};

// The remote button going down loads `lev` and paints the button red; the
// time scale is left alone.
class tv_next : public Component {
public:
  std::string lev;

  void update() override;

  VELORA_FIELDS(lev)
};

// Escape held outside a run loads `lev` (during a run the pause overlay has it).
class escapeback : public Component {
public:
  std::string lev;

  void update() override;

  VELORA_FIELDS(lev)
};

} // namespace velora::menus
