/*
 * Each frame lays the raw attitude on the object and then turns it about the world's y axis by a
 * correction kept between frames.
 */
#include "vehicle/gyro.h"

#include "platform/engine.h"

namespace velora::vehicle {

void gyro::start() {
  initialYAngle = self().eulerAngles().y;
  input().enableGyro();
}

void gyro::update() {
  ApplyGyroRotation();
  ApplyCalibration();
}

void gyro::ApplyGyroRotation() {
  self().setRotation(input().gyroAttitude());
  self().rotate(kAttitudeOwnTurn, Space::Self);
  self().rotate(kAttitudeWorldTurn, Space::World);
  appliedGyroYAngle = self().eulerAngles().y;
}

void gyro::ApplyCalibration() { self().rotate({0, -calibrationYAngle, 0}, Space::World); }

// With 30 at start and 100 applied the correction is 70, and turning by -70 restores 30.
void gyro::CalibrateYAngle() { calibrationYAngle = appliedGyroYAngle - initialYAngle; }

void gyrocalibrate::update() {
  if (!input().remoteDown()) return;
  if (auto* g = dynamic_cast<gyro*>(engine().component(target.id(), "gyro"))) g->CalibrateYAngle();
}

} // namespace velora::vehicle
