#include "autopilot/plan.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velora::autopilot {

namespace {
constexpr int kMaxSlices = 128;
constexpr float kRisk = 150;  // a place where something may be
constexpr float kBeside = 30; // a place next to a blocked one
constexpr float kNear = 5;    // two bins from a blocked one
constexpr float kShadow = 2;  // a place blocked a little further on: leave it early
constexpr int kShadowSlices = 20;
constexpr float kRoll = 0.2f; // rolling a bin, rather than holding on
constexpr float kKeep = 0.1f; // going on rolling the way the last plan rolled

void add(float* row, AngleMask bins, float cost) {
  for (; bins != 0; bins &= bins - 1) row[std::countr_zero(bins)] += cost;
}
} // namespace

int Planner::plan(const Sight& sight, float horizon, float speed, float rollRate) {
  const float slice = kBinWidth / std::max(rollRate, 0.1f) * std::max(speed, 1.0f);
  const int n = std::clamp(static_cast<int>(std::ceil(horizon / slice)), 2, kMaxSlices);
  slices_.assign(static_cast<std::size_t>(n), Slice{});
  auto sliceOf = [&](float ahead) { return static_cast<int>(std::floor(ahead / slice)); };

  for (const Hazard& h : sight.hazards()) {
    if (h.far < 0) continue;
    AngleMask Slice::*level = h.level == Hazard::Level::Deadly ? &Slice::deadly
                              : h.level == Hazard::Level::Hit  ? &Slice::blocked
                                                               : &Slice::risky;
    const int last = std::min(sliceOf(h.far), n - 1);
    for (int k = std::max(sliceOf(h.near), 0); k <= last; ++k)
      slices_[static_cast<std::size_t>(k)].*level |= h.mask;
  }
  gains_.clear();
  for (const Pickup& p : sight.pickups()) {
    const int k = sliceOf(p.ahead);
    if (k >= 0 && k < n) gains_.push_back({k, p.bin, p.reach, p.value});
  }
  std::sort(gains_.begin(), gains_.end(), [](const Gain& a, const Gain& b) { return a.slice > b.slice; });

  // Cost to go from each bin of a slice to the end, from the far end back to
  // the slice after the jet's own. `next` has a bin of wrap-around each side.
  std::array<float, kBins + 2> next{};
  Row here{};
  std::size_t gain = 0;
  for (int k = n - 1; k >= 1; --k) {
    places(k, here, gain);
    next[0] = next[kBins];
    next[kBins + 1] = next[1];
    Row cur;
    for (int a = 0; a < kBins; ++a)
      cur[a] = here[a] + std::min(next[a + 1], std::min(next[a], next[a + 2]) + kRoll);
    std::copy(cur.begin(), cur.end(), next.begin() + 1);
  }

  const int jet = binOf(sight.jet().angle);
  int best = 0;
  float bestCost = 0;
  for (int d : {0, -1, 1}) {
    float c = next[static_cast<std::size_t>(wrapBin(jet + d) + 1)] + (d != 0 ? kRoll : 0.0f);
    if (d != 0 && d == lastMove_) c -= kKeep;
    if (d == 0 || c < bestCost) {
      best = d;
      bestCost = c;
    }
  }
  places(0, here, gain);
  expected_ = bestCost + here[static_cast<std::size_t>(jet)];
  lastMove_ = best;
  return best;
}

// Each place costs its worst: the end of the run, a hit, a risk, being beside
// or near a blocked place; a little more when its bin is blocked a short way
// on (so the jet leaves that bin early, with time to spare); less what can
// be taken there. `gain` walks the gains, sorted from the far end.
void Planner::places(int k, Row& row, std::size_t& gain) const {
  row.fill(0.0f);
  const Slice& s = slices_[static_cast<std::size_t>(k)];
  const AngleMask blocked = s.blocked | s.deadly;
  const AngleMask beside = rotateMask(blocked, 1) | rotateMask(blocked, -1);
  const AngleMask near = rotateMask(blocked, 2) | rotateMask(blocked, -2);
  AngleMask shadow = 0;
  const int last = std::min(k + kShadowSlices, static_cast<int>(slices_.size()) - 1);
  for (int j = k + 1; j <= last; ++j) {
    const Slice& on = slices_[static_cast<std::size_t>(j)];
    shadow |= on.blocked | on.deadly;
  }
  AngleMask taken = s.deadly;
  add(row.data(), taken, kDeadly);
  add(row.data(), blocked & ~taken, kHit);
  taken |= blocked;
  add(row.data(), s.risky & ~taken, kRisk);
  taken |= s.risky;
  add(row.data(), beside & ~taken, kBeside);
  taken |= beside;
  add(row.data(), near & ~taken, kNear);
  add(row.data(), shadow, kShadow);
  for (; gain < gains_.size() && gains_[gain].slice >= k; ++gain) {
    const Gain& g = gains_[gain];
    if (g.slice != k) continue;
    for (int d = -g.reach; d <= g.reach; ++d) row[static_cast<std::size_t>(wrapBin(g.bin + d))] -= g.value;
  }
}

} // namespace velora::autopilot
