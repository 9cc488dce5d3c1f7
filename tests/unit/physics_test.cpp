/*
 * Checks trigger detection, raycasts and the velocity step of the physics layer against small
 * worlds whose answers can be worked out by hand. In a TriggerWorld, colliders are added under a
 * key, given a pose and a live flag by update(), and then queried. detect() reports pairs that
 * began to overlap since the previous call, so the tests depend on how often it is called and in
 * what order. raycast() needs no detect() before it. The integrate() tests use no world, just a
 * Body and a Pose that are changed in place.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace velora::physics {
namespace {

using Pairs = std::vector<std::pair<Key, Key>>;

constexpr float kPi = 3.14159265358979f;

// Size is the full edge length, not the half extent: two default boxes touch when their centres
// are 1.0 apart.
Shape box(glm::vec3 size = glm::vec3(1.0f), glm::vec3 center = glm::vec3(0.0f)) {
  Shape s;
  s.size = size;
  s.center = center;
  return s;
}

Shape sphere(float radius, glm::vec3 center = glm::vec3(0.0f)) {
  Shape s;
  s.sphere = true;
  s.radius = radius;
  s.center = center;
  return s;
}

// glm::quat takes w first, so the default rotation is the identity.
Pose at(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
        glm::vec3 scale = glm::vec3(1.0f)) {
  return Pose{position, rotation, scale};
}

// Takes degrees for readable cases and converts them, since glm::angleAxis expects radians; a
// positive angle turns x towards y.
glm::quat aboutZ(float degrees) {
  return glm::angleAxis(degrees * kPi / 180.0f, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Puts the lower key first in each pair, then orders the pairs, so a test need not rely on the
// order detect() gives. Duplicates stay in, so a pair reported twice still fails a comparison.
Pairs sorted(Pairs pairs) {
  for (auto& [a, b] : pairs)
    if (a > b) std::swap(a, b);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// The two shapes with their poses, and whether they should meet. Example: a box turned 45 degrees
// reaches 0.707 along x, so at x = 1.15 it meets a unit box (0.5 + 0.707 = 1.207). Moved to (1.15,
// 1.15) its AABB still starts at 0.443, inside the other box, but along the diagonal the centres
// are 1.63 apart and the shapes reach just 1.207.
struct OverlapCase {
  const char* name;
  Shape a;
  Pose poseA;
  Shape b;
  Pose poseB;
  bool overlap;
};

// Collider a against collider b; many cases place b where the AABBs meet but
// the shapes do not, or the reverse, so an AABB-only answer fails them.
const OverlapCase kOverlapCases[] = {
    {"boxes overlapping", box(), at({0, 0, 0}), box(), at({0.9f, 0, 0}), true},
    {"boxes touching", box(), at({0, 0, 0}), box(), at({1.0f, 0, 0}), true},
    {"boxes apart", box(), at({0, 0, 0}), box(), at({1.01f, 0, 0}), false},
    {"rotated box reaches with its corner", box(), at({0, 0, 0}), box(), at({1.15f, 0, 0}, aboutZ(45)), true},
    {"rotated box inside AABB only", box(), at({0, 0, 0}), box(), at({1.15f, 1.15f, 0}, aboutZ(45)), false},
    {"scaled box reaches", box(), at({0, 0, 0}), box(), at({1.9f, 0, 0}, aboutZ(0), {3, 1, 1}), true},
    {"scaled box along its short axis", box(), at({0, 0, 0}), box(), at({0, 1.9f, 0}, aboutZ(0), {3, 1, 1}),
     false},
    {"rotated scaled box", box(), at({0, 0, 0}), box(), at({0, 1.9f, 0}, aboutZ(90), {3, 1, 1}), true},
    {"negative scale acts as its magnitude", box(), at({0, 0, 0}), box(),
     at({1.9f, 0, 0}, aboutZ(0), {-3, 1, 1}), true},
    {"box size", box(), at({0, 0, 0}), box({3, 1, 1}), at({1.9f, 0, 0}), true},
    {"zero scale inside", box(), at({0, 0, 0}), box(), at({0.2f, 0, 0}, aboutZ(0), {0, 0, 0}), true},
    {"zero scale outside", box(), at({0, 0, 0}), box(), at({0.6f, 0, 0}, aboutZ(0), {0, 0, 0}), false},
    {"spheres overlapping", sphere(0.5f), at({0, 0, 0}), sphere(0.5f), at({0.99f, 0, 0}), true},
    {"spheres apart", sphere(0.5f), at({0, 0, 0}), sphere(0.5f), at({1.01f, 0, 0}), false},
    {"sphere touching box face", box(), at({0, 0, 0}), sphere(0.5f), at({1.0f, 0, 0}), true},
    {"sphere just off box face", box(), at({0, 0, 0}), sphere(0.5f), at({1.01f, 0, 0}), false},
    {"sphere near box corner", box(), at({0, 0, 0}), sphere(0.5f), at({0.8f, 0.8f, 0}), true},
    {"sphere beside box corner", box(), at({0, 0, 0}), sphere(0.5f), at({0.9f, 0.9f, 0}), false},
    {"sphere center offset", box(), at({2.8f, 0, 0}), sphere(0.5f, {2, 0, 0}), at({0, 0, 0}), true},
    {"sphere center offset is rotated", box(), at({2.8f, 0, 0}), sphere(0.5f, {2, 0, 0}),
     at({0, 0, 0}, aboutZ(90)), false},
    {"rotated offset lands elsewhere", box(), at({0, 2.8f, 0}), sphere(0.5f, {2, 0, 0}),
     at({0, 0, 0}, aboutZ(90)), true},
    {"sphere center offset is scaled", box(), at({4.8f, 0, 0}), sphere(0.5f, {2, 0, 0}),
     at({0, 0, 0}, aboutZ(0), {2, 2, 2}), true},
    {"sphere takes its largest scale axis", box(), at({1.9f, 0, 0}), sphere(0.5f),
     at({0, 0, 0}, aboutZ(0), {1, 3, 1}), true},
    {"box center offset", box(), at({0, 0, 0}), box(glm::vec3(1.0f), {-2, 0, 0}), at({2.9f, 0, 0}), true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OverlapCase; without it a failing case would be printed as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class TriggerOverlap : public testing::TestWithParam<OverlapCase> {};

// The world is new for each case, so an overlap must show up as an entry in the first detect().
// The result is compared unsorted, which also pins the lower key as the first of the pair.
TEST_P(TriggerOverlap, EntersWhenShapesMeet) {
  const OverlapCase& c = GetParam();
  TriggerWorld world;
  world.add(1, c.a);
  world.add(2, c.b);
  world.update(1, c.poseA, true);
  world.update(2, c.poseB, true);
  EXPECT_EQ(world.detect(), (c.overlap ? Pairs{{1, 2}} : Pairs{}));
}

// GoogleTest accepts only letters, digits and underscores in these names, so "boxes apart" becomes
// "boxes_apart". Two cases whose names become equal this way would clash. The cast matters because
// isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Shapes, TriggerOverlap, testing::ValuesIn(kOverlapCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// Two unit boxes, 1 fixed at the origin and 2 moved along x.
class TriggerPairTest : public testing::Test {
protected:
  // Box 2 is added without a pose; each test places it before relying on where it is.
  void SetUp() override {
    world.add(1, box());
    world.add(2, box());
    world.update(1, at({0, 0, 0}), true);
  }
  // The boxes are unrotated and one unit wide, so they meet while x lies between -1 and 1, both
  // ends included.
  void place(float x, bool live = true) { world.update(2, at({x, 0, 0}), live); }

  TriggerWorld world;
  const Pairs entered{{1, 2}};
};

// The rows share one world and build on each other: whether a row enters depends on where the row
// before left the box. Reordering them changes the expected results.
TEST_F(TriggerPairTest, EntersOnceWhileOverlappingAndAgainAfterLeaving) {
  const struct {
    float x;
    bool enters;
  } steps[] = {
      {3.0f, false},  // apart
      {0.5f, true},   // moved in
      {0.5f, false},  // still overlapping
      {0.6f, false},  // still overlapping, moved
      {1.02f, false}, // apart, though within the broadphase's fattened bounds
      {0.5f, true},   // back
      {3.0f, false},  // left
      {1.0f, true},   // touching
  };
  for (const auto& step : steps) {
    place(step.x);
    EXPECT_EQ(sorted(world.detect()), step.enters ? entered : Pairs{}) << "at x=" << step.x;
  }
}

TEST_F(TriggerPairTest, NonLiveColliderTakesNoPart) {
  place(0.5f, false);
  EXPECT_EQ(world.detect(), Pairs{});
  // The ray falls at x = 0.8, past box 1, which ends at 0.5, but through box 2, which spans 0 to
  // 1. Only box 2 could answer, so no hit means that the non-live box was passed over.
  EXPECT_EQ(world.raycast({0.8f, 5, 0}, {0, -1, 0}, 10.0f), std::nullopt);
  place(0.5f, true);
  EXPECT_EQ(world.raycast({0.8f, 5, 0}, {0, -1, 0}, 10.0f), std::optional<Key>(2));
  EXPECT_EQ(sorted(world.detect()), entered);
  place(0.5f, false);
  EXPECT_EQ(world.detect(), Pairs{});
  place(0.5f, true);
  EXPECT_EQ(sorted(world.detect()), entered);
  // Leaving and returning between two detections still counts as leaving.
  place(0.5f, false);
  place(0.5f, true);
  EXPECT_EQ(sorted(world.detect()), entered);
}

TEST_F(TriggerPairTest, RemovedKeyLeavesAndCanEnterAgain) {
  place(0.5f);
  EXPECT_EQ(sorted(world.detect()), entered);
  // Removal ends the overlap without any report, as detect() tells of entries alone. What shows
  // that the old pair is forgotten is that the same key enters again below.
  world.remove(2);
  EXPECT_FALSE(world.contains(2));
  EXPECT_EQ(world.size(), 1u);
  EXPECT_EQ(world.detect(), Pairs{});
  world.add(2, box());
  place(0.5f);
  EXPECT_EQ(sorted(world.detect()), entered);
  // Removed and added again between two detections.
  world.remove(2);
  world.add(2, box());
  place(0.5f);
  EXPECT_EQ(sorted(world.detect()), entered);
}

// Bullet keeps contact points in the shapes' local frames; a collider that
// shrinks away from its partner must still leave.
TEST(TriggerWorldTest, ShrinkingAwayLeaves) {
  for (const Shape& shape : {sphere(0.5f), box()}) {
    TriggerWorld world;
    world.add(1, box());
    world.add(2, shape);
    world.update(1, at({0, 0, 0}), true);
    world.update(2, at({0.9f, 0, 0}), true);
    EXPECT_EQ(world.detect(), (Pairs{{1, 2}}));
    // At half scale box 1 ends at x = 0.25, while the partner starts at 0.9 - 0.5 = 0.4, a gap of
    // 0.15. Growing back to 0.5 must then count as a new entry, which it would not if the pair had
    // been held on to.
    world.update(1, at({0, 0, 0}, aboutZ(0), glm::vec3(0.5f)), true);
    EXPECT_EQ(world.detect(), Pairs{});
    world.update(1, at({0, 0, 0}), true);
    EXPECT_EQ(world.detect(), (Pairs{{1, 2}})) << (shape.sphere ? "sphere" : "box");
  }
}

TEST_F(TriggerPairTest, AddingAnExistingKeyReplacesItsShape) {
  place(1.4f);
  EXPECT_EQ(world.detect(), Pairs{});
  // No place() follows, so the new shape has to take over the pose and live state of the key. At x
  // = 1.4 a radius of 1 reaches back to 0.4, inside box 1; the 0.2 box after it starts at 1.3 and
  // is clear again.
  world.add(2, sphere(1.0f));
  EXPECT_EQ(world.size(), 2u);
  EXPECT_EQ(sorted(world.detect()), entered);
  world.add(2, box({0.2f, 0.2f, 0.2f}));
  EXPECT_EQ(world.detect(), Pairs{});
}

TEST_F(TriggerPairTest, BadInputIsIgnored) {
  // Key 99 was never added. Neither call may create it, which the size of 2 at the end confirms.
  world.update(99, at({0, 0, 0}), true);
  world.remove(99);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN position must yield no pair, and must not stop the next valid update from bringing the
  // box back.
  place(nan);
  EXPECT_EQ(world.detect(), Pairs{});
  world.update(2, at({0.5f, 0, 0}, glm::quat(0.0f, 0.0f, 0.0f, 0.0f)), true); // zero rotation: identity
  EXPECT_EQ(sorted(world.detect()), entered);
  // A ray with no direction, or with a NaN length, hits nothing, though box 1 lies right below its
  // start.
  EXPECT_EQ(world.raycast({0, 5, 0}, {0, 0, 0}, 10.0f), std::nullopt);
  EXPECT_EQ(world.raycast({0, 5, 0}, {0, -1, 0}, nan), std::nullopt);
  EXPECT_EQ(world.size(), 2u);
}

// The centres lie at 0.7, 0.3 and 0.5, at most 0.4 apart, so all three boxes overlap each other.
// Adding the keys out of order shows that the pairs do not depend on insertion order.
TEST(TriggerWorldTest, EachPairOnce) {
  TriggerWorld world;
  for (Key k : {7u, 3u, 5u}) {
    world.add(k, box());
    world.update(k, at({0.1f * static_cast<float>(k), 0, 0}), true);
  }
  EXPECT_EQ(sorted(world.detect()), (Pairs{{3, 5}, {3, 7}, {5, 7}}));
}

// The halves of the keys differ in opposite ways: a has the larger upper half and b the larger
// lower half. A key cut to 32 bits would come back changed, and a signed comparison would put a
// first. The ray comes from -x and meets a at -0.5 before b at 0.
TEST(TriggerWorldTest, KeysKeepAll64Bits) {
  TriggerWorld world;
  const Key a = 0xFFFF'FFFF'0000'0001ull, b = 0x0000'0001'FFFF'FFFFull;
  world.add(a, box());
  world.add(b, box());
  world.update(a, at({0, 0, 0}), true);
  world.update(b, at({0.5f, 0, 0}), true);
  EXPECT_EQ(sorted(world.detect()), (Pairs{{b, a}}));
  EXPECT_EQ(world.raycast({-5, 0, 0}, {1, 0, 0}, 10.0f), std::optional<Key>(a));
}

TEST(TriggerWorldTest, RaycastHitsNearestLiveCollider) {
  TriggerWorld world;
  world.add(1, box());
  world.add(2, sphere(0.5f));
  world.update(1, at({5, 0, 0}), true);
  world.update(2, at({10, 0, 0}), true);

  // The near side of the box is at x = 4.5 and that of the sphere at 9.5, which decides the hits
  // and the length limits below: 4.0 falls short of the box, 4.6 reaches it.
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 20.0f), std::optional<Key>(1));
  EXPECT_EQ(world.raycast({20, 0, 0}, {-1, 0, 0}, 20.0f), std::optional<Key>(2));
  EXPECT_EQ(world.raycast({0, 0, 0}, {-1, 0, 0}, 20.0f), std::nullopt);
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 4.0f), std::nullopt);
  // Distance is in world units whatever the direction's length.
  EXPECT_EQ(world.raycast({0, 0, 0}, {3, 0, 0}, 4.6f), std::optional<Key>(1));
  // Infinity is a valid length, unlike NaN.
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, std::numeric_limits<float>::infinity()),
            std::optional<Key>(1));
  // Turned 45 degrees, the box reaches rays that pass above it unturned, and
  // misses rays that cross only a corner of its AABB.
  world.update(1, at({5, 0, 0}, aboutZ(45)), true);
  // Turned, the box reaches 0.707 up at its middle, so a ray at 0.6 hits; unturned it would end at
  // 0.5.
  EXPECT_EQ(world.raycast({0, 0.6f, 0}, {1, 0, 0}, 20.0f), std::optional<Key>(1));
  // This ray runs along x + y = 6.2. It cuts the AABB, whose corner (5.707, 0.707) sums to 6.41,
  // but passes the centre at 1.2 / 1.414 = 0.85, beyond the turned face at 0.5.
  EXPECT_EQ(world.raycast({0, 6.2f, 0}, {1, -1, 0}, 20.0f), std::nullopt);

  world.update(1, at({5, 0, 0}), false);
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 20.0f), std::optional<Key>(2));
  // With the box not live the sphere is next, and 8 ends short of its near side at 9.5.
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 8.0f), std::nullopt);

  // A ray sees a move at once, without a detect() in between.
  world.update(2, at({0, 10, 0}), true);
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 20.0f), std::nullopt);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 1, 0}, 20.0f), std::optional<Key>(2));
}

// One call of integrate(): the body before it, the step length in seconds, and the velocities
// expected after it.
struct StepCase {
  const char* name;
  Body body;
  float dt;
  glm::vec3 velocity;
  glm::vec3 angularVelocity;
};

// Force and torque go into the pending fields, which integrate() uses up; they are not applied
// here.
Body makeBody(float mass, bool gravity, float drag, float angularDrag, glm::vec3 velocity,
              glm::vec3 angularVelocity, glm::vec3 force, glm::vec3 torque) {
  Body b;
  b.mass = mass;
  b.gravity = gravity;
  b.drag = drag;
  b.angularDrag = angularDrag;
  b.velocity = velocity;
  b.angularVelocity = angularVelocity;
  b.pendingForce = force;
  b.pendingTorque = torque;
  return b;
}

const glm::vec3 kZero{0.0f};

// Velocity gains force / mass * dt, 10 / 2 * 0.02 = 0.1, and is then divided by 1 + drag * dt.
// "force then drag" fixes that order: 10 * 0.1 = 1 becomes 1 / 1.1, where drag first would leave
// 1. A unit cube of mass 6 has inertia 6 / 6 = 1, so a torque of 1 over 0.1 s gives 0.1.
const StepCase kStepCases[] = {
    {"force over mass",
     makeBody(2, false, 0, 0, kZero, kZero, {10, 0, 0}, kZero),
     0.02f,
     {0.1f, 0, 0},
     kZero},
    {"gravity when on", makeBody(2, true, 0, 0, kZero, kZero, kZero, kZero), 0.02f, {0, -0.1962f, 0}, kZero},
    {"no gravity when off",
     makeBody(2, false, 0, 0, {1, 2, 3}, kZero, kZero, kZero),
     0.02f,
     {1, 2, 3},
     kZero},
    {"drag", makeBody(1, false, 1, 0, {10, 0, 0}, kZero, kZero, kZero), 0.1f, {10 / 1.1f, 0, 0}, kZero},
    {"angular drag",
     makeBody(1, false, 0, 0.5f, kZero, {0, 0, 2}, kZero, kZero),
     0.1f,
     kZero,
     {0, 0, 2 / 1.05f}},
    {"torque over unit-cube inertia",
     makeBody(6, false, 0, 0, kZero, kZero, kZero, {0, 0, 1}),
     0.1f,
     kZero,
     {0, 0, 0.1f}},
    {"force then drag",
     makeBody(1, false, 1, 0, kZero, kZero, {10, 0, 0}, kZero),
     0.1f,
     {1 / 1.1f, 0, 0},
     kZero},
    {"zero mass does not divide by zero", makeBody(0, false, 0, 0, kZero, kZero, kZero, kZero), 0.1f, kZero,
     kZero},
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class IntegrateStep : public testing::TestWithParam<StepCase> {};

// The position is expected to move by the new velocity times dt, not the old one, so the velocity
// must be updated first. The pending force and torque move to the last fields and are cleared, so
// they cannot act twice.
TEST_P(IntegrateStep, ChangesVelocities) {
  const StepCase& c = GetParam();
  Body body = c.body;
  Pose pose;
  integrate(body, pose, c.dt);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(body.velocity[i], c.velocity[i], 1e-5f) << "axis " << i;
    EXPECT_NEAR(body.angularVelocity[i], c.angularVelocity[i], 1e-5f) << "axis " << i;
    EXPECT_NEAR(pose.position[i], c.velocity[i] * c.dt, 1e-6f) << "axis " << i;
  }
  EXPECT_EQ(body.lastForce, c.body.pendingForce);
  EXPECT_EQ(body.lastTorque, c.body.pendingTorque);
  EXPECT_EQ(body.pendingForce, kZero);
  EXPECT_EQ(body.pendingTorque, kZero);
  EXPECT_EQ(pose.scale, glm::vec3(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegrateStep, testing::ValuesIn(kStepCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// The first step gives 1 * 0.5 = 0.5 and the second must add nothing; a force that stayed would
// give 1.0. The second step also overwrites lastForce with zero.
TEST(IntegrateTest, ForceLastsOneStep) {
  Body body = makeBody(1, false, 0, 0, kZero, kZero, {1, 0, 0}, kZero);
  Pose pose;
  integrate(body, pose, 0.5f);
  integrate(body, pose, 0.5f);
  EXPECT_FLOAT_EQ(body.velocity.x, 0.5f);
  EXPECT_EQ(body.lastForce, kZero);
}

TEST(IntegrateTest, RotatesByWorldAngularVelocity) {
  // Already turned 90 degrees about x; a world-z spin must turn about world z.
  Body body = makeBody(1, false, 0, 0, kZero, {0, 0, kPi / 2}, kZero, kZero);
  Pose pose;
  pose.rotation = glm::angleAxis(kPi / 2, glm::vec3(1, 0, 0));
  // Ten steps of 0.1 s at a quarter turn per second add up to 90 degrees.
  for (int i = 0; i < 10; ++i) integrate(body, pose, 0.1f);
  const glm::vec3 x = pose.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 y = pose.rotation * glm::vec3(0, 1, 0);
  // The x axis is untouched by the first turn and swings to world y. The y axis was tipped to
  // world z, where a world-z spin leaves it; a spin about the body's own z would carry it to -x
  // instead.
  EXPECT_NEAR(x.y, 1.0f, 1e-5f);
  EXPECT_NEAR(y.z, 1.0f, 1e-5f);
  // The rotation must keep unit length over repeated steps, or it would begin to scale what it
  // turns.
  EXPECT_NEAR(glm::length(pose.rotation), 1.0f, 1e-6f);
}

} // namespace
} // namespace velora::physics
