#pragma once
#include "platform/registry.h"

namespace velora::vehicle {

// Carries the jet through the course: every physics step the jet takes the
// orientation of the object named "Cam", then, while a run is on, flies along
// its own z axis at Player.player_speed.
class Player : public Component {
public:
  void fixedUpdate() override;

  VELORA_FIELDS(look)

private:
  void followCam();

  ObjRef look; // found by name on every step; may be empty
};

} // namespace velora::vehicle
