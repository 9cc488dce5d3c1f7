#pragma once
// How long course objects live, what passing "wall" does to them, and the
// reset trigger of the burst spawner.
#include "platform/registry.h"

namespace velora::track {

// Quick pass step: touching "wall" plays the pass clip and removes the object
// at the end of the frame.
class QuickPass : public Component {
protected:
  void quickPass(ObjRef other, const SoundClip& onpass);
};

// Lives desttim seconds; quick pass step.
class destroyonwall : public QuickPass {
public:
  SoundClip onpass;
  float desttim = 4;

  void start() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(onpass, desttim)
};

// Quick pass step only.
class destroyonwall1 : public QuickPass {
public:
  SoundClip onpass;

  void onContact(ObjRef other) override;

  VELORA_FIELDS(onpass)
};

// Lives 4 s; quick pass step.
class destroywall1 : public QuickPass {
public:
  SoundClip onpass;

  void start() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(onpass)
};

// Touched by the jet: re-opens the burst window of createblocks1 and sets
// "move" of ani (never back).
class resetblock : public Component {
public:
  AnimRef ani;

  void onContact(ObjRef other) override;

  VELORA_FIELDS(ani)
};

// Lives 15 s.
class auto_destroy : public Component {
public:
  void start() override;
};

// Hides its object once it has been active for more than a second.
class destroytim : public Component {
public:
  float tim = 0;

  void start() override;
  void update() override;

  VELORA_FIELDS(tim)
};

} // namespace velora::track
