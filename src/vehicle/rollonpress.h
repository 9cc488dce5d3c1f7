#pragma once
#include "platform/registry.h"

namespace velora::vehicle {

// Roll steering: turns its object about its own z axis by the accelerometer,
// the pointer or the arrow keys, as the control method rollonpress.joycontrol
// says, and shows the steering yaw on the jet model. The object carries a
// rigid body, whose angular drag this sets.
class rollonpress : public Component {
public:
  float turnspeed = 0;
  ObjRef jet;
  float screenwidth = 0;

  void start() override;
  void update() override;

  VELORA_FIELDS(turnspeed, jet, screenwidth, speed2)

private:
  void roll(float degrees) const;
  void pointerAxis();

  float speed2 = 0; // the lasting roll direction of the pointer axis
};

// The sliding member of the family: moves its object along its own x axis
// instead of rolling it, keeps its height within a band, and reads its own
// control method rollonpress1.joycontrol.
class rollonpress1 : public Component {
public:
  ObjRef jet;

  void start() override;
  void update() override;

  VELORA_FIELDS(turnspeed, jet, screenwidth, speed2)

private:
  void slide(float x) const;
  void clampHeight() const;
  void pointerAxis();

  float turnspeed = 0;
  float screenwidth = 0;
  float speed2 = 0;
};

} // namespace velora::vehicle
