#pragma once
// Coins and stars. A counted coin is collected by the jet's touch, or while a
// power-up is on as soon as it is near "coinhit" (200 units in a boost, 500
// with the magnet), wherever it is.
#include "platform/registry.h"

namespace velora::pickups {

// What the counted coins share; each declares its own fields.
class Coin : public Component {
protected:
  // Attraction of one frame: `boostWorth` is the value in a boost.
  void attract(const ObjRef& pivot, const TemplateRef& fire, float boostWorth);
  void collect(const TemplateRef& fire, float worth);
  void onCoinContact(ObjRef other, const TemplateRef& fire);

private:
  // A coin stays until the end of the frame that collects it: it counts once,
  // even when the jet's touch and the attraction both reach it in that frame.
  bool collected_ = false;
};

// Lives 5 s; worth 2 when the boost collects it.
class getcoins : public Coin {
public:
  TemplateRef fire;

  void start() override;
  void update() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(fire, playerpivote)

private:
  ObjRef playerpivote;
};

// Lives until collected or 3 s after "wall"; worth 1 however collected.
class getcoins1 : public Coin {
public:
  TemplateRef fire;

  void start() override;
  void update() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(fire, playerpivote)

private:
  ObjRef playerpivote;
};

// Looks like a coin, counts nothing: touched, it shows spark and hides.
class coinselect : public Component {
public:
  TemplateRef spark;

  void onContact(ObjRef other) override;

  VELORA_FIELDS(spark)
};

// Touched, shows cubee, plays blastsound and hides; goes 0.5 s after "wall".
class star : public Component {
public:
  TemplateRef cubee;
  SoundClip blastsound;

  void onContact(ObjRef other) override;

  VELORA_FIELDS(cubee, blastsound)
};

} // namespace velora::pickups
