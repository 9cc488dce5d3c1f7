#pragma once
// The hit family: contact handlers that cost the jet energy, shake the camera,
// credit the run's coins to the wallet and show an explosion.
//
//   member              tests                 energy     replaced  pass step  timed destroy
//   cubeedestroy        "player", "wall"      set to 0   yes       yes        4 s
//   cubeedestroy_gyro   "player", "wall"      minus 0.1  yes       yes        10 s
//   cubeedestroy1       "player", "wall"      minus 0.1  yes       yes        none
//   destrowa            "player"              minus 0.1  yes       no         10 s
//   destroyplayer       "player"              minus 0.1  yes       no         none
//   playerhit (on jet)  tag "obstacle"        set to 0   no        no         none
#include "platform/registry.h"

namespace velora::track {

enum class EnergyStep { ToZero, Minus };

// What the members share; each member declares its own fields.
class HitHandler : public Component {
protected:
  // On an obstacle touched by "player": the replacement takes its place, it
  // vanishes, and while there is energy the hit itself.
  void obstacleHit(ObjRef other, EnergyStep step, const TemplateRef& cubee, const TemplateRef& fire);
  // On an obstacle that reached "wall": the pass clip, and removal after 3 s.
  void passStep(ObjRef other, const SoundClip& onpass);
  void takeEnergy(EnergyStep step) const;
  // Adds the run's whole coin count to the wallet and saves it at once.
  void creditWallet() const;
};

class cubeedestroy : public HitHandler {
public:
  TemplateRef cubee;
  TemplateRef fire;
  SoundClip onpass;

  void start() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(cubee, fire, onpass)
};

class cubeedestroy_gyro : public HitHandler {
public:
  TemplateRef cubee;
  TemplateRef fire;
  SoundClip onpass;

  void start() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(cubee, fire, onpass)
};

class cubeedestroy1 : public HitHandler {
public:
  TemplateRef cubee;
  TemplateRef fire;
  SoundClip onpass;

  void onContact(ObjRef other) override;

  VELORA_FIELDS(cubee, fire, onpass)
};

class destrowa : public HitHandler {
public:
  TemplateRef cubee;
  TemplateRef fire;

  void start() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(cubee, fire)
};

class destroyplayer : public HitHandler {
public:
  TemplateRef cubee;
  TemplateRef fire;

  void onContact(ObjRef other) override;

  VELORA_FIELDS(cubee, fire)
};

// On the jet: an object tagged "obstacle" ends the run.
class playerhit : public HitHandler {
public:
  TemplateRef fire;

  void onContact(ObjRef other) override;

  VELORA_FIELDS(fire)
};

} // namespace velora::track
