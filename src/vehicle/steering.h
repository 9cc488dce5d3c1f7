#pragma once
// The steering yaw's steps, shared by the roll and slide steering. They are per
// frame and are not scaled by the frame time; each cap is tested before its
// step, so a step can carry the yaw up to 1.2 past the cap.
namespace velora::vehicle::steering {

inline constexpr float kYawStep = 1.2f;
inline constexpr float kDecay = 1;
inline constexpr float kTiltYaw = 100;        // yaw per second per unit of accelerometer x
inline constexpr float kAxisDeadZone = 0.01f; // of the axis "Mouse X"
inline constexpr float kRightEdge = 5;        // pixels from the right edge of the screen

inline void yawRight(float& turnspeed, float cap) {
  if (turnspeed < cap) turnspeed = turnspeed + kYawStep;
}
inline void yawLeft(float& turnspeed, float cap) {
  if (turnspeed > -cap) turnspeed = turnspeed - kYawStep;
}
// Toward 0 by 1, the second test seeing the first's result: the yaw comes to
// rest at a value in [0, 1).
inline void decay(float& turnspeed) {
  if (turnspeed > 0) turnspeed = turnspeed - kDecay;
  if (turnspeed < 0) turnspeed = turnspeed + kDecay;
}

} // namespace velora::vehicle::steering
