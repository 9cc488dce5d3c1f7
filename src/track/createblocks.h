#pragma once
#include <vector>

#include "platform/registry.h"

namespace velora::track {

// The steady spawner of a run: one decision per second while the run is
// going, and coin runs (with the odd power drop) every 0.16 s in between.
class createblocks : public Component {
public:
  TemplateRef obj1;
  TemplateRef obj2;
  TemplateRef obj3;
  TemplateRef obj6; // obj6 and obj7: a pair, one of the two drawn
  TemplateRef obj7;
  std::vector<TemplateRef> newobs; // coin-run items, indices 0 to 5
  TemplateRef obj5;                // first power drop
  std::vector<TemplateRef> power2; // second power drops, indices 0 and 1

  void start() override;
  void update() override;

  VELORA_FIELDS(tim, timlim, obj1, obj2, obj3, obj6, obj7, newobs, obj5, power2, objselector, coinson,
                cointim, powerselect, i, ia)

private:
  void coinRun();
  void tick();
  void spawn(const TemplateRef& t) const;

  float tim = 0;
  float timlim = 0;
  float objselector = 0;
  bool coinson = false;
  float cointim = 0;
  float powerselect = 0;
  float i = 0;  // index into newobs for coin runs
  float ia = 0; // index into power2 for the next power drop
};

// The burst spawner: a decision every 0.06 s, but only for the two seconds
// after createblocks1.obstim was last set to 0 (on start, or by resetblock).
class createblocks1 : public Component {
public:
  std::vector<TemplateRef> obj; // indices 0 to 2
  TemplateRef obj2;
  TemplateRef obj3;
  TemplateRef obj6;
  TemplateRef obj4; // the coin-run item
  TemplateRef obj5; // first power drop
  TemplateRef power2;

  void start() override;
  void update() override;

  VELORA_FIELDS(tim, timlim, obj, obj2, obj3, obj6, obj4, obj5, power2, objselector, coinson, cointim,
                powerselect)

private:
  void coinRun();
  void tick();
  void spawn(const TemplateRef& t) const;

  float tim = 0;
  float timlim = 0;
  float objselector = 0;
  bool coinson = false;
  float cointim = 0;
  float powerselect = 0;
};

} // namespace velora::track
