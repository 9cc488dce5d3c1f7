#pragma once
#include "platform/registry.h"

namespace velora::track {

// Jumps its object to a random height (-7 to 7) every half second of a run.
class random_pos : public Component {
public:
  void update() override;

  VELORA_FIELDS(tim)

private:
  float tim = 0;
};

// Gives its object the size (10, 2..5, 2..7) once, on start.
class ranscal : public Component {
public:
  void start() override;
};

// Shows one of three alternative shapes, picked on start (0 keeps the
// template's own choice), and goes 3 s after it has passed "wall".
class selectobstacle : public Component {
public:
  ObjRef A;
  ObjRef B;
  ObjRef C;
  float obs = 0;

  void start() override;
  void update() override;
  void onContact(ObjRef other) override;

  VELORA_FIELDS(A, B, C, obs)
};

} // namespace velora::track
