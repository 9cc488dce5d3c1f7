// The bounds on the work of any scene: pairs of colliders that no handler
// hears are never tracked, the pairs tracked stop at physics::kMaxPairs, and an
// engine takes at most its allowance of physics steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine_fixture.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace velora {
namespace {

using physics::kMaxPairs;
using physics::Pose;
using physics::Shape;
using physics::TriggerWorld;
using Key = physics::Key;

Shape unitBox() { return Shape{}; }

Pose at(float x, float y = 0.0f) { return Pose{{x, y, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}; }

TEST(TriggerPairs, OnlyPairsWithAListeningSideAreReported) {
  struct Case {
    bool a, b;
    bool reported;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                       Case{false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.b));
    TriggerWorld w;
    w.add(1, unitBox());
    w.add(2, unitBox());
    w.setListening(1, c.a);
    w.setListening(2, c.b);
    w.update(1, at(0), true);
    w.update(2, at(0.5f), true);
    EXPECT_EQ(w.detect().size(), c.reported ? 1u : 0u);
    // A side that starts listening later hears the overlap that lasts.
    w.setListening(1, true);
    EXPECT_EQ(w.detect().size(), c.reported ? 0u : 1u);
  }
}

// Silent colliders cost nothing among themselves, but every one of them still
// meets a listener among them, and rays still hit them before the first detect().
TEST(TriggerPairs, AListenerInASilentCrowdMeetsEveryOne) {
  constexpr Key kCrowd = 5000;
  TriggerWorld w;
  for (Key k = 1; k <= kCrowd; ++k) {
    w.add(k, unitBox());
    w.setListening(k, false);
    w.update(k, at(0), true);
  }
  EXPECT_EQ(w.raycast({0, 0, -5}, {0, 0, 1}, 100.0f).has_value(), true);
  w.add(0, unitBox());
  w.update(0, at(0.25f), true);
  const auto entered = w.detect();
  EXPECT_EQ(entered.size(), kCrowd);
  EXPECT_TRUE(std::all_of(entered.begin(), entered.end(), [](auto p) { return p.first == 0; }));
  EXPECT_FALSE(w.pairLimitReached());
}

TEST(TriggerPairs, PairsStopAtTheLimitAndSaySo) {
  TriggerWorld w;
  const Key crowd = 700; // 244,650 pairs at one point
  for (Key k = 0; k < crowd; ++k) {
    w.add(k, unitBox());
    w.update(k, at(0), true);
  }
  EXPECT_LE(w.detect().size(), kMaxPairs);
  EXPECT_TRUE(w.pairLimitReached());
  // Those tracked keep working: the crowd parting and meeting again reports them.
  for (Key k = 0; k < crowd; ++k) w.update(k, at(static_cast<float>(k) * 10.0f), true);
  EXPECT_TRUE(w.detect().empty());
  w.update(1, at(0.5f), true);
  EXPECT_EQ(w.detect().size(), 1u);
}

// Rows of equal colliders, one after another in the order they lie, once made
// the broadphase tree one long chain; they must still pair exactly with their
// neighbours.
TEST(TriggerPairs, ARowPairsEachColliderWithItsNeighbours) {
  TriggerWorld w;
  constexpr Key kRow = 5000;
  for (Key k = 0; k < kRow; ++k) {
    w.add(k, unitBox());
    w.update(k, at(static_cast<float>(k) * 0.9f), true);
  }
  EXPECT_EQ(w.detect().size(), kRow - 1);
  for (Key k = 0; k < kRow; ++k) w.update(k, at(static_cast<float>(k) * 0.9f, 3.0f), true);
  EXPECT_TRUE(w.detect().empty()) << "the row moved as one: no pair is new";
}

struct toucher : Component {
  int heard = 0;
  void onContact(ObjRef) override { ++heard; }
};

struct LimitsFixture : testing::EngineTest {
  void SetUp() override { registry.add<toucher>("toucher"); }
  // n colliders with a contact handler at one place, on an engine of this description.
  std::unique_ptr<Engine> crowd(int n, bool failOnLimits = false, std::uint64_t* physicsSteps = nullptr) {
    Json objects = Json::array();
    for (int i = 0; i < n; ++i)
      objects.push_back(
          {{"name", "t"}, {"collider", {{"box", {1, 1, 1}}}}, {"components", {{{"type", "toucher"}}}}});
    scenes->addScene("Crowd", Json{{"objects", objects}}, "Crowd");
    EngineDescription d = rig.describe(*scenes);
    d.failOnLimits = failOnLimits;
    d.physicsSteps = physicsSteps;
    auto e = std::make_unique<Engine>(d);
    e->loadScene("Crowd");
    return e;
  }
};

TEST_F(LimitsFixture, TooManyPairsAreReportedOrRefused) {
  auto played = crowd(700);
  for (int i = 0; i < 3; ++i) played->frame(0.02f);
  EXPECT_EQ(played->sceneName(), "Crowd") << "the game plays on";

  auto strict = crowd(700, true);
  try {
    strict->frame(0.02f);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "scene \"Crowd\": more than 200000 pairs of colliders meet, the most the physics "
                           "layer tracks");
  }
}

TEST_F(LimitsFixture, PhysicsStepsStopAtTheAllowance) {
  std::uint64_t allowance = 5;
  auto e = crowd(1, false, &allowance);
  for (int i = 0; i < 5; ++i) e->frame(0.02f);
  EXPECT_EQ(e->physicsStepsLeft(), 0u);
  e->frame(0.0f); // a frame without a step needs none
  EXPECT_THROW(e->frame(0.02f), StepAllowanceUsed);
  // A frame far past the allowance is refused before any step of it runs.
  std::uint64_t more = 1000;
  auto big = crowd(1, false, &more);
  EXPECT_THROW(big->frame(100.0f), StepAllowanceUsed);
  EXPECT_EQ(big->physicsStepsLeft(), 1000u);
}

} // namespace
} // namespace velora
