#pragma once
// The way through what the pilot sees: the stretch ahead is cut into slices
// as long as the jet flies while it rolls one bin, so from one slice to the
// next it can keep its bin or move to a neighbour. Each place (slice, bin)
// costs the end of the run, a hit, the risk of one, or a little when
// something is close by or a short way on, and gains the value of what can be
// taken there; the cheapest way from the jet's bin to the end of the stretch
// gives the roll to make now.
#include <array>
#include <vector>

#include "autopilot/sight.h"

namespace velora::autopilot {

class Planner {
public:
  // `speed`: units per second the jet flies; `rollRate`: radians per second
  // it rolls while steered. Returns the move to make now: -1, 0 or +1 bins.
  int plan(const Sight& sight, float horizon, float speed, float rollRate);
  // What the last plan expects to pay: above kHit, it found no way clear.
  float expected() const { return expected_; }
  static constexpr float kDeadly = 5000;
  static constexpr float kHit = 1000;

private:
  using Row = std::array<float, kBins>;
  struct Slice {
    AngleMask deadly = 0, blocked = 0, risky = 0;
  };
  struct Gain {
    int slice;
    int bin, reach;
    float value;
  };
  // What each bin of slice k costs in itself.
  void places(int k, Row& row, std::size_t& gain) const;

  std::vector<Slice> slices_;
  std::vector<Gain> gains_; // by slice
  int lastMove_ = 0;
  float expected_ = 0;
};

} // namespace velora::autopilot
