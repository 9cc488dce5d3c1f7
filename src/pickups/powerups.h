#pragma once
// The pickups that start a power-up (power.poweron: 1 boost, 2 magnet) and the
// battery, which asks for an energy refill.
#include "platform/registry.h"

namespace velora::pickups {

class getpower : public Component {
public:
  void onContact(ObjRef other) override;
};

class getmagnet : public Component {
public:
  void onContact(ObjRef other) override;
};

// Lives 5 s. Taken by the jet's touch, or near "coinhit" while a power-up is
// on (everywhere when there is no "coinhit"); taken by the boost it also
// counts a coin.
class getbattery : public Component {
public:
  TemplateRef fire;

  void start() override;
  void update() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(fire, playerpivote)

private:
  void take();
  ObjRef playerpivote;
};

} // namespace velora::pickups
