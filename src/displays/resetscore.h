#pragma once
#include "platform/registry.h"

namespace velora::displays {

// A hidden button: held for more than 2 seconds it resets the stored best
// score, sets the wallet to `cooins` and gives up jets 1 to 3. It removes
// itself 10 seconds after its scene starts, and after a reset.
class resetscore : public Component {
public:
  float cooins = 1000; // the wallet after a reset

  void start() override;
  void onPress() override;
  void onRelease() override;
  void update() override;

  VELORA_FIELDS(resett, tim, cooins)

private:
  void reset();

  bool resett = false; // the button is held
  float tim = 0;       // seconds it has been held
};

} // namespace velora::displays
