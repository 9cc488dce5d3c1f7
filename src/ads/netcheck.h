#pragma once
#include "platform/registry.h"

namespace velora::ads {

// The connectivity check: one ICMP echo to the address in the settings, and
// after 5 s of scaled time "Connected!" or "Not Connected!" in the debug log.
// Nothing in the game starts it or reads its outcome.
class netcheck : public Component {
public:
  VELORA_OPS(CheckForConnection)

private:
  Routine CheckForConnection();
};

} // namespace velora::ads
