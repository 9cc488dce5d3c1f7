#include "platform/random.h"

#include <algorithm>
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
  // Lemire's multiply-shift ("Fast Random Integer Generation in an Interval",
  // 2019): n - a is the high half of draw * span. The 2^32 mod span products
  // whose low half is below that would favour some n; those are drawn again.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a); // 1 .. 2^32 - 1
  std::uint64_t product = std::uint64_t{next()} * span;
  if (static_cast<std::uint32_t>(product) < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{next()} * span;
  }
  return static_cast<int>(a + static_cast<std::int64_t>(product >> 32));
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
  return floatInRange(next() >> 8, a, b);
}

float floatInRange(std::uint32_t bits24, float a, float b) {
  // 24 bits give every float step of [0, 1] including both ends.
  constexpr std::uint32_t kAllOnes = (1u << 24) - 1;
  if (bits24 == 0) return a;
  if (bits24 >= kAllOnes) return b;
  const float t = static_cast<float>(bits24) / static_cast<float>(kAllOnes);
  // b - a is rounded: a + (b - a) can miss b or step past it, hence the exact
  // ends above and the clamp for the steps beside them.
  return std::clamp(a + (b - a) * t, std::fmin(a, b), std::fmax(a, b));
}

} // namespace velora
