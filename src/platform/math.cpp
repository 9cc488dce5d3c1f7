#include "platform/math.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace velora {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

Quat axisAngle(float degrees, const Vec3& axis) {
  const float half = degrees * kDegToRad * 0.5f;
  // Most turns are about one axis: no turn about the others is exact as it
  // stands (the sine of +-0 is +-0, its cosine 1).
  if (half == 0.0f) return Quat(1.0f, axis.x * half, axis.y * half, axis.z * half);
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
  // The same turns come back frame after frame (a spin's rate times a steady
  // frame time): recent results are kept by the exact bits of the angles, on
  // each thread, and six sines and cosines are spared.
  struct Kept {
    std::array<std::uint32_t, 3> angles;
    Quat turn;
  };
  constexpr std::size_t kKept = 64;
  thread_local std::array<Kept, kKept> kept{};
  thread_local std::array<bool, kKept> used{};
  const std::array<std::uint32_t, 3> angles{std::bit_cast<std::uint32_t>(d.x),
                                            std::bit_cast<std::uint32_t>(d.y),
                                            std::bit_cast<std::uint32_t>(d.z)};
  // Angles such as 0.75 or 270 have no low bits: the place comes from the top
  // bits of a multiplied mix of all three.
  const std::uint64_t mix =
      ((std::uint64_t{angles[0]} << 32 | angles[1]) ^ angles[2] * 0x9E3779B1u) * 0x9E3779B97F4A7C15u;
  const std::size_t at = static_cast<std::size_t>(mix >> 58); // kKept = 64 places
  if (used[at] && kept[at].angles == angles) return kept[at].turn;
  const Quat turn = axisAngle(d.y, {0, 1, 0}) * axisAngle(d.x, {1, 0, 0}) * axisAngle(d.z, {0, 0, 1});
  kept[at] = {angles, turn};
  used[at] = true;
  return turn;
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
