#pragma once
#include "platform/registry.h"

namespace velora::scenery {

// Spins by `dir` degrees per second about its own axes.
class roll2 : public Component {
public:
  Vec3 dir{0.0f};

  void update() override;

  VELORA_FIELDS(dir)
};

// Spins about its own z at roll3.rollz degrees per second while the run is
// on, one way or the other as drawn on start: the difficulty speeds them all up.
class roll3 : public Component {
public:
  void start() override;
  void update() override;

  VELORA_FIELDS(rolldir)

private:
  float rolldir = 0;
};

// Turns to a random roll angle on start.
class roll4 : public Component {
public:
  void start() override;
};

// A fan: three in ten spin, from the fifth wave on, at 10 degrees per second
// per wave.
class rollfan : public Component {
public:
  void start() override;
  void update() override;

  VELORA_FIELDS(roll, rollon)

private:
  float roll = 0;
  float rollon = 0;
};

// Spins at a random rate while the run is under way, redrawn after each 2 s.
class rollondummy : public Component {
public:
  void start() override;
  void update() override;

  VELORA_FIELDS(jspeed, tim)

private:
  float jspeed = 0;
  float tim = 0;
};

// Snaps to a random roll angle after a random 0.5 to 2 s, again and again.
class keeproll : public Component {
public:
  void start() override;
  void update() override;

  VELORA_FIELDS(keeproll, tim, timlim)

private:
  float keeproll = 0;
  float tim = 0;
  float timlim = 0;
};

// Turns its object with the arrow keys.
class democont : public Component {
public:
  void update() override;
};

// Marks an object; it does nothing.
class rollwave : public Component {};

} // namespace velora::scenery
