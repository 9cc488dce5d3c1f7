#pragma once
#include "platform/registry.h"

namespace velora::shared {

// Resets the run's counters when a play scene starts; a continued run keeps
// its score and distance.
class score : public Component {
public:
  void start() override;
  template <class D> static void describe(D&) {}
};

} // namespace velora::shared
