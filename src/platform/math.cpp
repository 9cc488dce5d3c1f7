/*
 * Converts Euler degrees to quaternions and back, and inverts the gyroscope mapping. quatToEuler()
 * reads the angles from rotation matrix entries, so its formulas hold only for the multiplication
 * order in eulerToQuat().
 */
#include "platform/math.h"

#include <cmath>

namespace velora {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// The axis must have unit length for a unit quaternion to result.
Quat axisAngle(float degrees, const Vec3& axis) {
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return Quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

float wrap360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // A tiny negative angle such as -1e-6 plus 360 rounds to 360 itself; this brings it back to 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
} // namespace

Quat eulerToQuat(const Vec3& d) {
  return axisAngle(d.y, {0, 1, 0}) * axisAngle(d.x, {1, 0, 0}) * axisAngle(d.z, {0, 0, 1});
}

Vec3 quatToEuler(const Quat& q) {
  // Rotation matrix R = Ry * Rx * Rz; m[row][col] below, from the unit quaternion.
  const Quat n = glm::normalize(q);
  const float x = n.x, y = n.y, z = n.z, w = n.w;
  const float m02 = 2 * (x * z + w * y);
  const float m10 = 2 * (x * y + w * z);
  const float m11 = 1 - 2 * (x * x + z * z);
  const float m12 = 2 * (y * z - w * x);
  const float m22 = 1 - 2 * (x * x + y * y);
  const float m00 = 1 - 2 * (y * y + z * z);
  const float m20 = 2 * (x * z - w * y);
  // Rounding can push the sine just past 1, where asin gives NaN.
  const float sx = glm::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  // Near x = 90 or -90 degrees, m02 and m22 both approach zero and no longer determine y.
  if (std::fabs(sx) < 0.9999999f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock: z is folded into y.
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  }
  return {wrap360(ax * kRadToDeg), wrap360(ay * kRadToDeg), wrap360(az * kRadToDeg)};
}

Quat canonical(const Quat& q) { return q.w < 0.0f ? -q : q; }

Quat attitudeShowing(const Quat& view) {
  // Each turn is undone on the side where it was applied; quaternion products do not commute.
  return glm::inverse(eulerToQuat(kAttitudeWorldTurn)) * view * glm::inverse(eulerToQuat(kAttitudeOwnTurn));
}

} // namespace velora
