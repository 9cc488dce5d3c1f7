#pragma once
#include "platform/registry.h"

namespace velora::scenery {

// A colour that wanders one channel at a time: the channel named by
// `colorchange` (1 R, 2 G, 3 B) moves at 0.1 per second between 0.1 and 1,
// and at either end turns and hands over to a channel drawn at random. The
// colour shown is the one from before this frame's steps.
class colorlerp : public Component {
public:
  float R = 0;
  float G = 0;
  float B = 0;
  bool counterA = true; // R rising
  bool counterB = true; // G rising
  bool counterC = true; // B rising
  float colorchange = 0;

  void start() override;
  void update() override;

  VELORA_FIELDS(R, G, B, counterA, counterB, counterC, colorchange)

private:
  void step(float& channel, bool& rising);
};

// A random colour, set once on start.
class colorlerp1 : public Component {
public:
  void start() override;
};

// Pops in after a run: grows by 0.1 of its size per frame while no run is on,
// and is gone (scale 0) while one is.
class bganimate : public Component {
public:
  void start() override;
  void update() override;

  VELORA_FIELDS(startpoint)

private:
  float startpoint = 0;
};

// Scrolls the main texture with the elapsed time.
class textureroll : public Component {
public:
  float scrollSpeed = 0.5f; // texture units per second along v
  float xSpeedd = 0;        // texture units per second along u

  void update() override;

  VELORA_FIELDS(scrollSpeed, xSpeedd)
};

} // namespace velora::scenery
