/*
 * Converts between angles and bins and rotates bin masks.
 */
#include "autopilot/bins.h"

#include <cmath>

namespace velora::autopilot {

float binAngle(int bin) { return static_cast<float>(bin) * kBinWidth; }

int binOf(float angle) { return wrapBin(static_cast<int>(std::lround(angle / kBinWidth) % kBins)); }

AngleMask rotateMask(AngleMask m, int bins) {
  const int n = wrapBin(bins);
  // Zero returns early because shifting a 64-bit mask by kBins would be undefined.
  return n == 0 ? m : (m << n) | (m >> (kBins - n));
}

} // namespace velora::autopilot
