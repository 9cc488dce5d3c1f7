#pragma once
#include "platform/registry.h"

namespace velora::vehicle {

// Makes its object's orientation follow the phone's as the gyroscope reports
// it, with a heading correction that CalibrateYAngle takes from the latest frame.
class gyro : public Component {
public:
  void start() override;
  void update() override;
  // The heading the phone has now shows, from the next frame on, as the
  // heading the object had at start.
  void CalibrateYAngle();

  VELORA_FIELDS(initialYAngle, appliedGyroYAngle, calibrationYAngle)
  VELORA_OPS(CalibrateYAngle, ApplyGyroRotation, ApplyCalibration)

private:
  void ApplyGyroRotation();
  void ApplyCalibration();

  float initialYAngle = 0;
  float appliedGyroYAngle = 0;
  float calibrationYAngle = 0;
};

// The headset's recentre control: the remote button calibrates the gyro of
// `target`.
class gyrocalibrate : public Component {
public:
  ObjRef target;

  void update() override;

  VELORA_FIELDS(target)
};

} // namespace velora::vehicle
