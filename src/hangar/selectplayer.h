#pragma once
#include <vector>

#include "platform/registry.h"

namespace velora::hangar {

// The hangar's jet model: shows Ship[selectplayer1.playernummain], which it
// takes from "playernum" on start, and copies the shown jet into "jet".
class selectplayer1 : public Component {
public:
  std::vector<ObjRef> Ship; // the models, by jet number

  void start() override;
  void update() override;

  VELORA_FIELDS(Ship, i)

private:
  float i = 0; // loop counter of the show step
};

// The run's jet model: shows Ship["playernum"], taken on start, and writes
// the same number back to "playernum".
class selectplayer : public Component {
public:
  std::vector<ObjRef> Ship;

  void start() override;
  void update() override;

  VELORA_FIELDS(Ship, i)

private:
  float i = 0;
};

// A decoration: one of the jet models, picked at random on start, kept active.
class _dummyselectplayer2 : public Component {
public:
  std::vector<ObjRef> Ship;

  void start() override;
  void update() override;

  VELORA_FIELDS(Ship, i)

private:
  float i = 0; // the jet picked
};

} // namespace velora::hangar
