#pragma once
#include "platform/registry.h"

namespace velora::hangar {

// The shop on the hangar's buy control: shows whether the shown jet is free,
// bought or for sale at its price, buys it from the wallet on press, and makes
// a free or bought jet the jet to fly.
class buyjet : public Component {
public:
  ObjRef lock;      // its renderer is on while the jet is for sale
  ObjRef ttext;     // "Free", "Purchased" or the price
  ObjRef buybutton; // active while the jet is for sale
  ObjRef mess;      // too few coins
  SoundClip audi;   // played on every press

  void start() override;
  void update() override;
  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(lock, ttext, buybutton, mess, audi, plain1cost, plain2cost, plain3cost, plain4cost,
                plain5cost, plain6cost, plain7cost, plain8cost, plain9cost)

private:
  void showForSale(bool forSale);
  float price(int jet) const;
  void purchase(int jet);

  // Each price is twice the one before.
  float plain1cost = 10000;
  float plain2cost = 20000;
  float plain3cost = 40000;
  float plain4cost = 80000;
  float plain5cost = 160000;
  float plain6cost = 320000;
  float plain7cost = 640000;
  float plain8cost = 1280000;
  float plain9cost = 2560000;
};

} // namespace velora::hangar
