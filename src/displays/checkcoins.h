#pragma once
#include "platform/registry.h"

namespace velora::displays {

// Shows `playbutton` while the wallet holds 1000 or more, `videoadsbar` otherwise.
class checkcoins : public Component {
public:
  ObjRef videoadsbar;
  ObjRef playbutton;

  void update() override;

  VELORA_FIELDS(videoadsbar, playbutton)
};

} // namespace velora::displays
