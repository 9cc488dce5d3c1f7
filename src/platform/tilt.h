#pragma once
// The accelerometer as a front-end reports it: a real sensor once it has
// reported, else a controller stick, else the A and D keys easing the tilt
// toward -1 or 1. Both front-ends use it.
#include "platform/math.h"

namespace velora {

class Tilt {
public:
  bool keyA = false, keyD = false;
  float stickX = 0.0f; // 0 when the stick is centred
  // A reading of a real sensor, in units of the standard gravity.
  void sensed(Vec3 reading) {
    real_ = true;
    reading_ = reading;
  }
  // This frame's accelerometer, `dt` seconds after the last.
  Vec3 frame(float dt);

private:
  static constexpr float kPerSecond = 4.0f; // how fast A and D tilt it
  float eased_ = 0.0f;
  bool real_ = false;
  Vec3 reading_{0.0f};
};

} // namespace velora
