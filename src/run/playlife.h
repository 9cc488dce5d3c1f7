#pragma once
#include "platform/registry.h"

namespace velora::run {

// The jet's energy: the start energy of the jet flown, the drain while the
// run is under way, battery refills, the gauge (its own x scale) and the
// low-energy warning.
class playlife : public Component {
public:
  ObjRef indicator; // may be empty

  void start() override;
  void update() override;

  VELORA_FIELDS(indicator, startlife)

private:
  float startlife = 0; // this run's start energy, the ceiling for refills
};

// The low-energy beep; `sound` is called by the warning's animation.
class fule_indicato : public Component {
public:
  void start() override;
  void sound();

  VELORA_OPS(sound)
};

} // namespace velora::run
