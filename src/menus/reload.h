#pragma once
#include "platform/registry.h"

namespace velora::menus {

// Reloads the current scene (a touch or the remote button) with the overlay
// flags cleared, sound unpaused and the continue flag dropped, so a play scene
// comes back as a fresh run.
class reload : public Component {
public:
  void onPress() override;
  void update() override;
};

// The same resets, without loading: it goes with another button that leaves.
class reload1 : public Component {
public:
  void onPress() override;
  void update() override;
};

} // namespace velora::menus
