#pragma once
#include "platform/registry.h"

namespace velora::track {

// The cube spawner: a tick every timlim seconds brings a cube with 1 chance
// in 3; every 30 s of play the interval shortens by 0.1 s, and once it is
// down to 0.2 s or less it starts again at 1 s.
class createcube : public Component {
public:
  float tim = 0;
  float timlim = 0; // the first interval comes from the scene
  TemplateRef obj3;
  float gameleveltimer = 0;
  float objselector = 0;

  void start() override;
  void update() override;

  VELORA_FIELDS(tim, timlim, obj3, gameleveltimer, objselector)

private:
  void changeInterval();
};

// Switches the bool parameter "move" of ani on at start and off by `move`.
class createcubecontrol : public Component {
public:
  AnimRef ani;

  void start() override;
  void move();

  VELORA_FIELDS(ani)
  VELORA_OPS(move)
};

} // namespace velora::track
