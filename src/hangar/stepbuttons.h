#pragma once
#include "platform/registry.h"

namespace velora::hangar {

// The hangar's next control: steps the shown jet up by press or Right Arrow,
// and hides itself on the last jet.
class seletplayerbutton : public Component {
public:
  SoundClip audi; // played on every step

  void update() override;
  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(audi)

private:
  void stepUp();
};

// The previous control: the mirror image, by Left Arrow, hidden on jet 0.
class seletplayerbutton1 : public Component {
public:
  SoundClip audi;

  void update() override;
  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(audi)

private:
  void stepDown();
};

} // namespace velora::hangar
