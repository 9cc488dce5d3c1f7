#include "platform/format.h"

#include <cmath>
#include <cstdio>

namespace velora {

std::string formatNumber(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0"; // also -0
  char buf[32];
  // %G already drops trailing zeros and uses at least two exponent digits.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

} // namespace velora
