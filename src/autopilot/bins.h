#pragma once
// Angles round the course's axis, cut into kBins equal bins: one bit each of
// an AngleMask. Bin 0 is centred on angle 0; angles are radians.
#include <cstdint>

namespace velora::autopilot {

inline constexpr int kBins = 64;
inline constexpr float kTau = 6.28318530717958647692f;
inline constexpr float kBinWidth = kTau / kBins;
using AngleMask = std::uint64_t;

float binAngle(int bin);                                  // the bin's centre
int binOf(float angle);                                   // the nearest bin
inline int wrapBin(int bin) { return bin & (kBins - 1); } // into 0..kBins-1 (kBins is a power of 2)
inline bool hasBin(AngleMask m, int bin) { return (m >> wrapBin(bin)) & 1; }
AngleMask rotateMask(AngleMask m, int bins); // towards higher bins, wrapping

} // namespace velora::autopilot
