#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace velora {
namespace {

// A seed gives these draws on every standard library and compiler: runs
// recorded on one machine replay on another.
TEST(RandomTest, FixedSeedGivesFixedDraws) {
  struct Case {
    std::uint32_t seed;
    std::vector<int> ints;
    std::vector<float> floats;
  };
  const Case cases[] = {
      {1,
       {4, 9, 7, 9, 0, 1, -2, 4, -4, -1133489217, 7, 5, 396580},
       {-0.12549594f, -0.0448357016f, -0.0617757142f, 0.669746041f, 2.06465054f}},
      {20240611,
       {5, 8, 2, 9, 7, 2, -3, 1, -2, -170677439, 7, 5, 705160},
       {-0.0978324041f, -0.158637375f, 0.190673903f, 0.987070084f, -9.17291832f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    Random r(c.seed);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(r.range(0, 10));
    for (int i = 0; i < 3; ++i) ints.push_back(r.range(-5, 5));
    ints.push_back(r.range(INT_MIN, INT_MAX));
    ints.push_back(r.range(7, 8));
    ints.push_back(r.range(5, 5)); // an empty range draws nothing
    ints.push_back(r.range(0, 1000000));
    EXPECT_EQ(ints, c.ints);
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(r.range(-0.2f, 0.2f));
    floats.push_back(r.range(0.0f, 1.0f));
    floats.push_back(r.range(10.0f, -10.0f));
    EXPECT_EQ(floats, c.floats);
  }
}

// Both ends of a float range come out exactly and nothing lies beyond them,
// also where b - a rounds (a + (b - a) alone gives -13.7999992 and 0 below).
TEST(RandomTest, FloatDrawsReachBothEndsAndStayInside) {
  constexpr std::uint32_t kAllOnes = (1u << 24) - 1;
  struct Case {
    std::uint32_t bits;
    float a, b, expected;
  };
  const Case cases[] = {
      {0, -30.0f, -13.8f, -30.0f}, {kAllOnes, -30.0f, -13.8f, -13.8f},  {kAllOnes, -1e8f, 1.0f, 1.0f},
      {0, -1e8f, 1.0f, -1e8f},     {1u << 23, 0.0f, 2.0f, 1.00000006f}, {kAllOnes, 10.0f, -10.0f, -10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " in [" << c.a << ", " << c.b << "]");
    EXPECT_EQ(floatInRange(c.bits, c.a, c.b), c.expected);
  }
}

} // namespace
} // namespace velora
