#pragma once
// The overlay animators: each keeps one bool parameter of an animation
// controller equal to a class-level flag, and clears that flag when it starts.
// Nothing in the game raises the flags, so the parameters are held false.
#include "platform/registry.h"

namespace velora::menus {

// The controls screen: "controlOn" follows controlscreen.crtscreen.
class controlscreen : public Component {
public:
  AnimRef animator;

  void start() override;
  void update() override;

  VELORA_FIELDS(animator)
};

// The pause overlay: "pauseOn" follows pausescreen.pausescreen.
class pausescreen : public Component {
public:
  AnimRef animator1;

  void start() override;
  void update() override;

  VELORA_FIELDS(animator1)
};

// The game-over overlay: "gameoverOn" follows gameover.gameoverscreen.
class gameover : public Component {
public:
  AnimRef animator;

  void start() override;
  void update() override;

  VELORA_FIELDS(animator)
};

// The finish overlay: "finishOn" follows finishscreen.finishscreen.
class finishscreen : public Component {
public:
  AnimRef animator;

  void start() override;
  void update() override;

  VELORA_FIELDS(animator)
};

} // namespace velora::menus
