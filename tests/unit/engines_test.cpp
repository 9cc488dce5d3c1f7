// Engines share nothing that a run changes: two flights of the play scene,
// interleaved frame by frame on one thread or run at once on two threads,
// each end exactly as the same flight alone.
#include <gtest/gtest.h>

#include <thread>

#include "autopilot/autopilot.h"
#include "engine_fixture.h"
#include "platform/fields.h"
#include "platform/registry.h"
#include "state/fields.h"
#include "state/prefkeys.h"
#include "state/registry.h"

using namespace velora;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 40 * 60; // past the start gate and into the course

// The play scene flown by the autopilot on a course of its own seed.
struct Flight {
  velora::testing::HeadlessRig rig;
  autopilot::Autopilot pilot;
  std::unique_ptr<Engine> engine;
  int framesLeft = kFrames;

  explicit Flight(std::uint32_t seed) {
    rig.random.seed(seed);
    engine = rig.makeEngine(velora::testing::gameScenes());
    engine->loadScene("Game");
  }
  void frame() {
    InputState input;
    pilot.drive(*engine, input);
    engine->frame(kFrame, input);
    --framesLeft;
  }
  void fly() {
    while (framesLeft > 0) frame();
  }
  // Every class-level field, the stored best score and the log.
  std::vector<std::string> outcome() {
    std::vector<std::string> out;
    for (const state::ClassField& f : state::classFieldTable())
      std::visit([&](auto* v) { out.push_back(f.name + "=" + floatJson(static_cast<float>(*v)).dump()); },
                 f.value(engine->state()));
    out.push_back("best=" + floatJson(engine->prefs().get(keys::score)).dump());
    out.push_back("log lines=" + std::to_string(rig.services.log.lines().size()));
    return out;
  }
};

struct Engines : ::testing::Test {
  std::vector<std::string> alone(std::uint32_t seed) {
    Flight f(seed);
    f.fly();
    return f.outcome();
  }
};

} // namespace

TEST_F(Engines, TwoInterleavedOnOneThreadEachEndAsAlone) {
  const auto a = alone(3), b = alone(11);
  ASSERT_NE(a, b) << "the two courses must differ for the test to mean anything";
  Flight fa(3), fb(11);
  // B starts later, so the two are never at the same point of their runs.
  for (int i = 0; i < 100; ++i) fa.frame();
  while (fa.framesLeft > 0 || fb.framesLeft > 0) {
    if (fa.framesLeft > 0) fa.frame();
    if (fb.framesLeft > 0) fb.frame();
  }
  EXPECT_EQ(fa.outcome(), a);
  EXPECT_EQ(fb.outcome(), b);
}

TEST_F(Engines, TwoOnTwoThreadsEachEndAsAlone) {
  const auto a = alone(5), b = alone(17);
  ASSERT_NE(a, b);
  std::vector<std::string> ta, tb;
  std::thread first([&] {
    Flight f(5);
    f.fly();
    ta = f.outcome();
  });
  std::thread second([&] {
    Flight f(17);
    f.fly();
    tb = f.outcome();
  });
  first.join();
  second.join();
  EXPECT_EQ(ta, a);
  EXPECT_EQ(tb, b);
}

// Class-level initialisation is each engine's own: one that has flown leaves
// nothing behind for the next.
TEST_F(Engines, ANewEngineStartsFromTheInitialFields) {
  Flight used(3);
  used.fly();
  ASSERT_GT(used.engine->state().score.score, 0.0f);
  Flight fresh(3);
  state::ClassFields initial;
  for (const state::ClassField& f : state::classFieldTable()) {
    const state::ClassField::Value want = f.value(initial);
    std::visit([&](auto* v) { EXPECT_EQ(*v, *std::get<decltype(v)>(want)) << f.name; },
               f.value(fresh.engine->state()));
  }
}
