/*
 * Advances the key easing every frame, even while a sensor or stick overrides its result.
 */
#include "platform/tilt.h"

#include <algorithm>

namespace velora {

Vec3 Tilt::frame(float dt) {
  const float want = static_cast<float>(keyD) - static_cast<float>(keyA);
  const float step = kPerSecond * dt;
  // Clamped at want to prevent overshoot: 0.9 plus 0.4 gives 1.
  eased_ = want > eased_ ? std::min(want, eased_ + step) : std::max(want, eased_ - step);
  if (real_) return reading_;
  return Vec3(stickX != 0.0f ? stickX : eased_, 0.0f, 0.0f);
}

} // namespace velora
