#pragma once
#include <string>

#include "platform/registry.h"

namespace velora::vehicle {

// A button for one control method: selects `num` into rollonpress.joycontrol
// and stores it under "controls" on press or when the remote button goes down,
// loads `lev` on release or when the remote button goes up, and shows whether
// its method is the selected one.
class playercontrolA : public Component {
public:
  float num = 0;
  SoundClip sound;
  std::string lev;

  void start() override;
  void onPress() override;
  void onRelease() override;
  void update() override;

  VELORA_FIELDS(num, sound, lev)

private:
  void select();
};

// Draws its object toward the world point under the first touch.
class movetowardtouch : public Component {
public:
  void update() override;
};

// Pushes and twists its object's rigid body by the pointer's motion while the
// pointer is held.
class mousedown : public Component {
public:
  void update() override;

  VELORA_FIELDS(lastMousePosition)

private:
  Vec3 lastMousePosition{0.0f}; // pixels, at the end of the last held frame
};

// A component without behaviour: its start and frame handlers do nothing.
class movewithmouse : public Component {};

} // namespace velora::vehicle
