#include "platform/random.h"

#include <cmath>

#include "platform/format.h"

namespace velora {

int Random::range(int a, int b) {
  if (!scripted_.empty()) {
    const double v = scripted_.front();
    scripted_.pop_front();
    if (v != std::floor(v) || v < a || v >= b)
      throw ScriptedDrawError("scripted draw " + formatNumber(static_cast<float>(v)) +
                              " is not a whole number n with " + std::to_string(a) + " <= n < " +
                              std::to_string(b));
    return static_cast<int>(v);
  }
  if (b <= a) return a;
  std::uniform_int_distribution<std::int64_t> d(a, static_cast<std::int64_t>(b) - 1);
  return static_cast<int>(d(engine_));
}

float Random::range(float a, float b) {
  if (!scripted_.empty()) {
    const double v = scripted_.front();
    scripted_.pop_front();
    const float f = static_cast<float>(v);
    const float lo = std::fmin(a, b), hi = std::fmax(a, b);
    if (!(f >= lo && f <= hi))
      throw ScriptedDrawError("scripted draw " + formatNumber(f) + " is not within [" + formatNumber(a) +
                              ", " + formatNumber(b) + "]");
    return f;
  }
  // 24 random bits give every float step of [0, 1] including both ends.
  const std::uint32_t bits = engine_() >> 8;
  const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * t;
}

} // namespace velora
