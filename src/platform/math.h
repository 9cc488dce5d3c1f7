#pragma once
// Vectors and rotations in 32-bit floats. Euler angles are degrees and follow
// E(x, y, z) = Qy * Qx * Qz: z first, then x, then y, about fixed axes.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velora {

using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;

inline constexpr Color kWhite{1, 1, 1, 1};

enum class Space { Self, World };

Quat eulerToQuat(const Vec3& degrees);
// Each angle in [0, 360); x is decomposed in [-90, 90] first.
Vec3 quatToEuler(const Quat& q);
// The same rotation with w >= 0.
Quat canonical(const Quat& q);

// A gyroscope attitude A (the device's own frame) shows as the world rotation
// R = E(90, 180, 0) * A * E(0, 0, 180): A turned by kAttitudeOwnTurn in own
// space, then by kAttitudeWorldTurn in world space.
inline const Vec3 kAttitudeOwnTurn{0, 0, 180};
inline const Vec3 kAttitudeWorldTurn{90, 180, 0};
// The attitude that shows as `view` (the inverse mapping): what a device held
// so that a headset looks along `view` reports.
Quat attitudeShowing(const Quat& view);

inline float lerp(float a, float b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}
inline float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

} // namespace velora
