// The autopilot's eyes: where round the course's axis a shape is in the jet's
// way, and what the pilot makes of the objects of a scene.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/plan.h"
#include "autopilot/section.h"
#include "autopilot/sight.h"
#include "engine_fixture.h"
#include "platform/registry.h"

using namespace velora;
using namespace velora::autopilot;

namespace {

constexpr float kPi = 3.14159265f;
int binAt(float degrees) { return binOf(degrees * kPi / 180); }

// The play scene's jet: 2 units off the axis, 1.6 wide along the roll.
const JetSection kJet{2.0f, 0.8f, 0.3f};

} // namespace

TEST(AutopilotBins, AnglesWrapRoundTheAxis) {
  EXPECT_EQ(binAt(0), 0);
  EXPECT_EQ(binAt(90), kBins / 4);
  EXPECT_EQ(binAt(-90), 3 * kBins / 4);
  EXPECT_EQ(binAt(359), 0);
  EXPECT_EQ(rotateMask(AngleMask{1} << (kBins - 1), 1), AngleMask{1});
  EXPECT_EQ(rotateMask(AngleMask{1}, -1), AngleMask{1} << (kBins - 1));
}

// Each shape: bins it must block and bins it must leave free.
TEST(AutopilotSection, ShapesBlockTheBinsWhereTheJetWouldTouchThem) {
  struct Case {
    const char* what;
    Section shape;
    std::vector<float> blocked, free; // degrees
  };
  Section block; // a 2.2-wide box on the jet's circle straight above the axis
  block.shape = Section::Shape::Rect;
  block.centre = {0, 2};
  block.halfX = 1.1f;
  block.halfY = 0.8f;
  Section slab = block; // 10 wide, 4 deep, below the axis: most of the circle
  slab.centre = {0, -2};
  slab.halfX = 5;
  slab.halfY = 2;
  Section disc; // a spinning box's disc on the right of the axis
  disc.centre = {2, 0};
  disc.radius = 1.2f;
  Section strip; // something jumping up and down through the axis's column
  strip.shape = Section::Shape::Strip;
  strip.halfX = 0.7f;
  strip.along = {0, 1};
  const Case cases[] = {
      {"block", block, {90, 60, 120}, {0, 180, 270, 20, 160}},
      {"slab", slab, {270, 200, 340, 180, 0}, {90, 60, 120}},
      {"disc", disc, {0, 30, -30}, {90, 180, -90}},
      {"strip", strip, {90, 270, 75, 105}, {0, 180, 30, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AngleMask mask = touching(c.shape, kJet, 0.0f);
    for (float a : c.blocked) EXPECT_TRUE(hasBin(mask, binAt(a))) << a << " degrees";
    for (float a : c.free) EXPECT_FALSE(hasBin(mask, binAt(a))) << a << " degrees";
  }
}

// A clearance widens what is blocked.
TEST(AutopilotSection, ClearanceKeepsTheJetFurtherOff) {
  Section disc;
  disc.centre = {2, 0};
  disc.radius = 0.5f;
  EXPECT_GT(std::popcount(touching(disc, kJet, 0.6f)), std::popcount(touching(disc, kJet, 0.0f)));
}

struct AutopilotSight : velora::testing::EngineTest {
  Sight sight;

  // The jet "player" and these objects (JSON text), loaded.
  void fly(const std::string& objects) {
    const std::string jet = R"({"name": "player", "position": [0, -2, 0],
        "collider": {"box": [1.6, 0.6, 2.4], "center": [0, 2, 0]}},)";
    scene("S", "{\"objects\": [" + jet + objects + "]}");
    boot("S");
    frames();
  }
  bool look() { return sight.look(*engine, 120, 50); }
};

// What the pilot sees: solid, visible things are in the way, mines and
// what is tagged an obstacle end the run; coins are worth taking, fake coins
// and hidden things are nothing, nor is what lies behind or beyond sight.
TEST_F(AutopilotSight, TellsHazardsPickupsAndNothingApart) {
  fly(R"(
    {"name": "block", "position": [0, 0, 40], "scale": [2.2, 1.6, 1.4], "collider": {"box": [1, 1, 1]}, "renderer": {"mesh": "box"}},
    {"name": "mine", "position": [2, -2, 60], "euler": [30, 40, 0], "collider": {"box": [1.6, 1.6, 1.6]}, "renderer": {"mesh": "box"}},
    {"name": "spikeA", "tag": "obstacle", "position": [-2, -2, 70], "collider": {"box": [1, 1, 1]}, "renderer": {"mesh": "sphere"}},
    {"name": "coin", "position": [0, -4, 30], "collider": {"box": [1.1, 1.1, 1.1]}, "renderer": {"mesh": "coin"}},
    {"name": "coinb", "position": [0, -4, 35], "collider": {"box": [1.1, 1.1, 1.1]}, "renderer": {"mesh": "coin"}},
    {"name": "hidden", "position": [0, 0, 50], "collider": {"box": [2, 2, 2]}, "renderer": {"mesh": "box", "enabled": false}},
    {"name": "passed", "position": [0, 0, -10], "collider": {"box": [2, 2, 2]}, "renderer": {"mesh": "box"}},
    {"name": "far", "position": [0, 0, 300], "collider": {"box": [2, 2, 2]}, "renderer": {"mesh": "box"}})");
  ASSERT_TRUE(look());
  EXPECT_NEAR(sight.jet().section.radius, 2.0f, 1e-4f);
  EXPECT_EQ(binOf(sight.jet().angle), binAt(90));
  ASSERT_EQ(sight.hazards().size(), 3u);
  const Hazard &block = sight.hazards()[0], &mine = sight.hazards()[1], &spike = sight.hazards()[2];
  EXPECT_EQ(block.level, Hazard::Level::Hit);
  EXPECT_TRUE(hasBin(block.mask, binAt(90)) && !hasBin(block.mask, binAt(270)));
  EXPECT_NEAR(block.near, 40 - 0.7f - 1.2f - 0.5f, 1e-3f); // its half length, the jet's, the clearance
  EXPECT_EQ(mine.level, Hazard::Level::Deadly);
  EXPECT_TRUE(hasBin(mine.mask, binAt(0)) && !hasBin(mine.mask, binAt(180)));
  EXPECT_EQ(spike.level, Hazard::Level::Deadly);
  EXPECT_TRUE(hasBin(spike.mask, binAt(180)));
  ASSERT_EQ(sight.pickups().size(), 1u);
  EXPECT_EQ(sight.pickups()[0].bin, binAt(270));
  EXPECT_NEAR(sight.pickups()[0].ahead, 30, 1e-4f);
}

// Something seen jumping across the axis may be anywhere on its line: a
// risk; once its jumps have been timed, it is where it is until its next one.
TEST_F(AutopilotSight, AMoverIsARiskUntilItsJumpsAreTimed) {
  fly(R"({"name": "cube", "position": [0, 0, 20], "collider": {"box": [1.4, 1.4, 1.4]}, "renderer": {"mesh": "box"}})");
  ObjRef cube = engine->find("cube");
  ASSERT_TRUE(look());
  ASSERT_EQ(sight.hazards().size(), 1u);
  EXPECT_EQ(sight.hazards()[0].level, Hazard::Level::Hit);

  auto jump = [&](float y) {
    cube.setPosition({0, y, 20});
    frames(25); // half a second
    return look();
  };
  ASSERT_TRUE(jump(5));
  ASSERT_EQ(sight.hazards().size(), 1u);
  EXPECT_EQ(sight.hazards()[0].level, Hazard::Level::Risk);
  // Its line is the axis's column: the top and the bottom of the circle.
  EXPECT_TRUE(hasBin(sight.hazards()[0].mask, binAt(90)) && hasBin(sight.hazards()[0].mask, binAt(270)));
  EXPECT_FALSE(hasBin(sight.hazards()[0].mask, binAt(0)));

  // Timed: the jet (0.4 s away, 20 units at 50 a second) passes before the
  // next jump, 0.5 s on, so only where it landed counts.
  ASSERT_TRUE(jump(-4));
  ASSERT_EQ(sight.hazards().size(), 1u);
  EXPECT_EQ(sight.hazards()[0].level, Hazard::Level::Hit);
  EXPECT_TRUE(hasBin(sight.hazards()[0].mask, binAt(270)));
  EXPECT_FALSE(hasBin(sight.hazards()[0].mask, binAt(90)));
}

TEST_F(AutopilotSight, NoJetNothingSeen) {
  scene("E", R"({"objects": [{"name": "block", "collider": {"box": [1, 1, 1]}}]})");
  boot("E");
  frames();
  EXPECT_FALSE(look());
}

// The plan rolls off a blocked bin towards the nearer free side, and towards
// what is worth taking, once it has to (30 units ahead: 0.6 s, about 58
// degrees of roll); with nothing about, it holds on.
TEST_F(AutopilotSight, PlansRollAwayFromHazardsAndTowardsPickups) {
  struct Case {
    const char* what;
    const char* objects;
    int move;
  };
  const Case cases[] = {
      {"nothing", R"({"name": "far", "position": [0, 0, 300], "collider": {"box": [1, 1, 1]}})", 0},
      {"a block on the jet's line, a little towards 180 degrees",
       R"({"name": "block", "position": [-0.4, 0, 30], "scale": [2.2, 1.6, 1.4], "collider": {"box": [1, 1, 1]}, "renderer": {"mesh": "box"}})",
       -1},
      {"a battery at 180 degrees",
       R"({"name": "battery", "position": [-2, -2, 30], "collider": {"box": [1, 1, 1]}, "renderer": {"mesh": "cylinder"}})",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scenes = std::make_unique<SceneLibrary>(registry);
    sight = Sight{}; // another engine: its objects are new to the pilot
    fly(c.objects);
    ASSERT_TRUE(look());
    Planner planner;
    EXPECT_EQ(planner.plan(sight, 120, 50, 100 * kPi / 180), c.move);
  }
}
