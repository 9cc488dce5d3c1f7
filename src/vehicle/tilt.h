#pragma once
#include "platform/registry.h"

namespace velora::vehicle {

// Yaws its object about its own y axis by the accelerometer's x while a run is on.
class tilt : public Component {
public:
  void update() override;

  VELORA_FIELDS(speed)

private:
  int speed = 80; // degrees per second per unit of accelerometer x
};

// Flies its object forward at gyrocontrol.jetspeed and turns it with the four
// arrow keys, while a run is on and the game is not paused.
class gyrocontrol : public Component {
public:
  void start() override;
  void update() override;
};

} // namespace velora::vehicle
