#pragma once
// The power-up timers. A boost (power.poweron 1) switches the own collider
// off and shows its effect object for 5 s; a magnet (2) shows its own for
// 5 s. Both count only while the run is under way, and fade the own material
// over their last two seconds.
#include "platform/registry.h"

namespace velora::pickups {

class PowerTimer : public Component {
protected:
  void timerStep(const ObjRef& boost, const ObjRef& magnet, float& tim1, float& tim2);

private:
  void endBoost(const ObjRef& boost, float& tim1) const;
  void endMagnet(const ObjRef& magnet, float& tim2) const;
  void fade(float timer) const;
};

// Also places the jet model and the camera every frame of the run.
class power : public PowerTimer {
public:
  ObjRef power;  // the boost effect object
  ObjRef power2; // the magnet effect object
  ObjRef player; // the jet model
  ObjRef cam;
  ObjRef campos; // camera mode 1 copies its local position
  float moveup = 0;
  float camup = 0;

  void start() override;
  void update() override;

  VELORA_FIELDS(power, power2, player, cam, campos, moveup, camup, tim1, tim2)

private:
  void placement() const;
  float tim1 = 0; // seconds the boost has been on
  float tim2 = 0; // seconds the magnet has been on
};

class power1 : public PowerTimer {
public:
  ObjRef power_2; // the boost effect object
  ObjRef power2;  // the magnet effect object

  void start() override;
  void update() override;

  VELORA_FIELDS(power_2, power2, tim1, tim2)

private:
  float tim1 = 0;
  float tim2 = 0;
};

} // namespace velora::pickups
