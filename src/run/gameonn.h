#pragma once
#include "platform/registry.h"

namespace velora::run {

// The run's life cycle: watches the energy, ends the run, stores the score and
// the best score, and shows the final screen.
class gameonn : public Component {
public:
  ObjRef finalscreen;
  ObjRef menu;
  ObjRef player;
  TemplateRef cubee;

  void start() override;
  void update() override;

  VELORA_FIELDS(finalscreen, menu, player, cubee, tim, timm)

private:
  void endOfRunEffect();
  float tim = 0;
  float timm = 0;
};

} // namespace velora::run
