#pragma once
#include "platform/registry.h"

namespace velora::menus {

// The quit button: a press asks for the quitting scene "onlyquit", which the
// next physics step loads (so nothing happens while the game is paused).
class quit : public Component {
public:
  void start() override;
  void onPress() override;
  void fixedUpdate() override;

  VELORA_FIELDS(Q)

private:
  bool Q = false;
};

// The only job of the scene "onlyquit": quit the application.
class onlyquit : public Component {
public:
  void update() override;
};

// Quits the application while Escape is held.
class quit2 : public Component {
public:
  void update() override;
};

} // namespace velora::menus
