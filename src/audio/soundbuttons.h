#pragma once
#include "platform/registry.h"

namespace velora::audio {

// Sound on/off button keeping the master volume in "volumeintt". Its starts
// are counted in "startsound", and the very first one switches sound on. The
// button shows the stored volume in its alpha: 0.2 off, 1.2 on.
class soundcontrol : public Component {
public:
  bool soundon = false; // what the next press stores: true stores 0, false stores 1

  void start() override;
  void update() override;
  void onPress() override;

  VELORA_FIELDS(soundon)
};

// Second sound on/off button, with its own key "vol" and an icon object for
// each state. The latch makes a held press toggle once.
class stopsound : public Component {
public:
  float vol = 0;
  ObjRef bgtexture1; // shown while the volume is 0
  ObjRef bgtexture2; // shown while the volume is 1

  void start() override;
  void update() override;
  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(vol, bgtexture1, bgtexture2, sound_but)

private:
  bool sound_but = true;
};

// Switches the master audio pause off (the pause overlay switches it on).
class soundon : public Component {
public:
  void onPress() override;
};

} // namespace velora::audio
