#pragma once
#include "platform/registry.h"

namespace velora::run {

// Resets the run's counters when a play scene starts; a continued run keeps
// its score and distance.
class score : public Component {
public:
  void start() override;
};

} // namespace velora::run
