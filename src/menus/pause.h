#pragma once
#include "platform/registry.h"

namespace velora::menus {

// Opens the pause overlay during a run: while Escape is held, and whenever the
// application goes to the background or comes back. The play scene starts
// unpaused with the overlay hidden.
class pause : public Component {
public:
  ObjRef pausescreen;

  void start() override;
  void update() override;
  void onAppPause() override;

  VELORA_FIELDS(pausescreen)
};

// The overlay's resume button: closes it and lets the run go on.
class resume : public Component {
public:
  ObjRef pausescreen;

  void onPress() override;

  VELORA_FIELDS(pausescreen)
};

} // namespace velora::menus
