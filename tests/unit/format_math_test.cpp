#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/format.h"
#include "platform/math.h"

using namespace velora;

// Seven significant digits, with trailing zeros dropped: 12345678 rounds to 1.234568E+07. The
// exponent form begins at 1E+07 and, going down, somewhere below 0.0001. Negative zero loses its
// sign.
TEST(NumberFormat, GeneralFormatWithSevenDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1000.0f, "1000"},
      {0.5f, "0.5"},
      {10000000.0f, "1E+07"},
      {0.00001f, "1E-05"},
      {std::ceil(34.2f), "35"},
      {34.2f, "34.2"},
      {4.0000005f, "4"},
      {4.2f, "4.2"},
      {-0.5f, "-0.5"},
      {-1000.0f, "-1000"},
      {-0.05f, "-0.05"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {0.0001f, "0.0001"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

// Whole numbers take a shorter way than printf: every one near zero and
// around the seven-digit edge must read as %.7G writes it.
TEST(NumberFormat, WholeNumbersAsPrintfWritesThem) {
  auto printed = [](float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return std::string(buf);
  };
  for (float edge : {0.0f, 9999999.0f, -9999999.0f, 16777216.0f})
    for (int i = -3000; i <= 3000; ++i) {
      const float v = edge + static_cast<float>(i);
      if (v == 0.0f) continue; // "0", not printf's
      EXPECT_EQ(formatNumber(v), printed(v)) << v;
    }
}

// The limit counts bytes: "été" has five, a limit of 4 falls inside the last é, and the cut moves
// back to 3.
TEST(QuotedExcerpt, OneLineCutAtACharacter) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    std::size_t shown;
    const char* quoted;
  } cases[] = {
      {"", 5, "\"\""},
      {"abcde", 5, "\"abcde\""},
      {"abcdef", 5, "\"abcde...\""},
      {"a\rb\tc\0d\x1b\x7f"s, 20, "\"a\\rb\\tc\\x00d\\x1b\\x7f\""},
      {"\xc3\xa9t\xc3\xa9", 4, "\"\xc3\xa9t...\""}, // not inside the second é
      {"ab\xe2\x9c\x93", 3, "\"ab...\""},           // nor inside a ✓
      {"\x80\x80\x80\x80\x80x", 4, "\"\x80...\""},  // not UTF-8: at most 3 back
  };
  for (const auto& c : cases) EXPECT_EQ(quotedExcerpt(c.text, c.shown), c.quoted) << c.text;
}

namespace {
// q and -q are the same rotation, hence the absolute value of the dot product.
void expectSameRotation(const Quat& a, const Quat& b) { EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f); }
void expectEuler(const Vec3& actual, const Vec3& expected) {
  for (int i = 0; i < 3; ++i) {
    // Measures around the circle: 359.9995 against 0 differs by 0.0005, not by almost 360.
    float d = std::fmod(std::fabs(actual[i] - expected[i]), 360.0f);
    EXPECT_LT(std::min(d, 360.0f - d), 1e-3f) << "axis " << i << ": " << actual[i] << " vs " << expected[i];
  }
}
} // namespace

TEST(Euler, ZThenXThenYAboutFixedAxes) {
  // E(x, y, z) = Qy * Qx * Qz: applied to a vector, z acts first.
  const Quat q = eulerToQuat({90, 90, 0});
  // +z turned 90 about x goes to -y; then 90 about y leaves -y.
  const Vec3 v = q * Vec3(0, 0, 1);
  EXPECT_NEAR(v.x, 0, 1e-6f);
  EXPECT_NEAR(v.y, -1, 1e-6f);
  EXPECT_NEAR(v.z, 0, 1e-6f);
  // +x turned 90 about z goes to +y, then 90 about x to +z, then 90 about y to +x.
  const Vec3 w = eulerToQuat({90, 90, 90}) * Vec3(1, 0, 0);
  EXPECT_NEAR(w.x, 1, 1e-6f);
  expectSameRotation(eulerToQuat({10, 20, 30}),
                     eulerToQuat({0, 20, 0}) * eulerToQuat({10, 0, 0}) * eulerToQuat({0, 0, 30}));
}

// Turning 120 about x reads back as {60, 180, 180}, the same rotation with x kept within 90 of
// zero. A full turn must read as 0, never as 360.
TEST(Euler, ReadBackInZeroTo360WithXFirst) {
  const struct {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},       {{0, 0, 370}, {0, 0, 10}},    {{120, 0, 0}, {60, 180, 180}},
      {{45, 200, -30}, {45, 200, 330}},
  };
  for (const auto& c : cases) {
    const Vec3 e = quatToEuler(eulerToQuat(c.in));
    expectEuler(e, c.out);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

// At x = 90 the y and z turns share an axis, so only y - z = 10 matters and the single angles
// cannot be recovered.
TEST(Euler, GimbalLockFoldsZIntoY) {
  const Quat q = eulerToQuat({90, 30, 20});
  const Vec3 e = quatToEuler(q);
  EXPECT_NEAR(e.x, 90, 1e-2f);
  expectSameRotation(eulerToQuat(e), q);
}

TEST(Euler, RoundTripsManyRotations) {
  for (int x = -180; x <= 180; x += 45)
    for (int y = -180; y <= 180; y += 60)
      for (int z = -180; z <= 180; z += 75) {
        const Quat q = eulerToQuat(Vec3(x, y, z));
        expectSameRotation(eulerToQuat(quatToEuler(q)), q);
      }
}

// Half of 350 is 175 degrees, whose cosine is about -0.996, so the half-angle formula gives a
// negative w here.
TEST(Euler, CanonicalHasNonNegativeW) {
  const Quat q = eulerToQuat({0, 350, 0});
  EXPECT_GE(canonical(q).w, 0.0f);
  expectSameRotation(canonical(-q), q);
}
