#pragma once
#include "platform/registry.h"

namespace velora::vehicle {

// Puts its object at the position of the object named "camfollow" every frame.
class camfollow : public Component {
public:
  void update() override;

  VELORA_FIELDS(camfollow)

private:
  ObjRef camfollow; // found by name every frame; may be empty
};

// Holds the animation parameter "shakeon" for a little over half a second
// once camshake.camshake is raised; a hit during a shake does not lengthen it.
class camshake : public Component {
public:
  AnimRef animator;

  void start() override;
  void update() override;

  VELORA_FIELDS(animator, tim)

private:
  float tim = 0;
};

// Turns its object to face `lookk`, with the world up direction as up.
class lookat : public Component {
public:
  ObjRef lookk;

  void update() override;

  VELORA_FIELDS(lookk)
};

// Puts the play scene's camera where the view chosen with the camera button
// (gameonn.cammode) wants it, when its scene starts: view 0 where the scene
// put it, view 1 at the local position of `close`.
class camchoice : public Component {
public:
  ObjRef close;

  void start() override;

  VELORA_FIELDS(close)
};

// The camera button: toggles gameonn.cammode between its two views and stores
// it under "cammode"; its colour shows the stored view.
class selectcam : public Component {
public:
  void start() override;
  void update() override;
  void onRelease() override;
};

} // namespace velora::vehicle
