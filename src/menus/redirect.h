#pragma once
#include "platform/registry.h"

namespace velora::menus {

// Loads `level` once more than `tim` seconds have passed, and drops headset
// play. It sets the time scale to 1 when it starts, so it always fires.
class redirect : public Component {
public:
  std::string level;
  float tim = 5;

  void start() override;
  void update() override;

  VELORA_FIELDS(level, tim, timer)

private:
  float timer = 0;
};

// Goes on to play after more than `tim` seconds: "Game" in play mode 3, "vr"
// with headset play chosen, else `lev`. It waits while the game is paused.
class redirect1 : public Component {
public:
  std::string lev;
  float tim = 5;

  void start() override;
  void update() override;

  VELORA_FIELDS(lev, tim, timer)

private:
  float timer = 0;
};

} // namespace velora::menus
