#pragma once
#include "platform/registry.h"

namespace velora::scenery {

// Pulls the fog in a little as the levels raise the course's speed factor, so
// the level-ups are felt; at the top speed it still starts far beyond what the
// jet covers in 1.5 s. The fog distances are fields, so a scene can set them.
class levelfog : public Component {
public:
  float fogStart = 380; // at speed factor 1
  float fogEnd = 950;
  float startPerLevel = 15; // pulled in per unit of speed factor above 1
  float endPerLevel = 60;

  void update() override;

  VELORA_FIELDS(fogStart, fogEnd, startPerLevel, endPerLevel)
};

} // namespace velora::scenery
