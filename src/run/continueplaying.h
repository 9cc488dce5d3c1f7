#pragma once
#include "platform/format.h"
#include "platform/registry.h"

namespace velora::run {

// The continue offer on the final screen: shows the price (1000 times the
// continue's ordinal in this process), and on release pays it from the wallet
// and reloads the play scene as a continued run.
class continueplaying : public Component {
public:
  ObjRef paycointext;

  void start() override;
  void update() override;
  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(paycointext, paycoins)

private:
  void pay();

  NumberText price_;
  float paycoins = 0; // the wallet after payment
};

} // namespace velora::run
