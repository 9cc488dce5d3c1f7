#pragma once
#include "platform/registry.h"

namespace velora::audio {

// The music player. It keeps its object alive across scene loads and plays
// `sou1`, `sou2` or nothing as soundloop.destroysound2 says (1, 2 or 0). The
// frame counters of the choices tell it when the choice changed: a clip starts
// on the first frame of its choice and is not restarted while the choice holds.
class soundloop : public Component {
public:
  SoundClip sou1;
  SoundClip sou2;

  void start() override;
  void update() override;

  VELORA_FIELDS(sou1, sou2, tim1, tim2, tim3)

private:
  float tim1 = 0;
  float tim2 = 0;
  float tim3 = 0;
};

// Sets this scene's music choice, on start and every frame.
class soundchange1 : public Component {
public:
  float soundnum = 0;

  void start() override;
  void update() override;

  VELORA_FIELDS(soundnum)
};

} // namespace velora::audio
