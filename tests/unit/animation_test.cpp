// Animation clips: parameters drive motion, gates switch poses and timelines,
// events call components' operations, the scaled frame time runs it all, and
// malformed clips are rejected with the place named.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/registry.h"

using namespace velora;

namespace {

// Global because the engine creates the beeper components itself; SetUp clears it so that tests do
// not count each other's calls.
int beeps = 0;

struct beeper : Component {
  void sound() { ++beeps; }
  // Makes the method callable by name, so that a clip's event can say "beeper.sound".
  VELORA_OPS(sound)
};

struct AnimationClips : velora::testing::EngineTest {
  void SetUp() override {
    beeps = 0;
    // Must come before a scene is loaded, since the scene in animate names this type.
    registry.add<beeper>("beeper");
  }
  // One object "a" with this animator (and a renderer and a beeper), loaded.
  void animate(const std::string& animator) {
    scene("s", R"({"objects": [{"name": "a", "renderer": {"mesh": "box"},
      "components": [{"type": "beeper"}], "animator": )" +
                   animator + R"(, "children": [{"name": "kid"}]}]})");
    boot("s");
    // A frame of zero length applies the starting poses and fires events at 0 without moving any
    // timeline on.
    frames(1, 0.0f);
  }
  ObjRef a() { return engine->find("a"); }
  // The added half rounds to the nearest frame count; without it a quotient such as 0.06 / 0.02
  // could fall just below 3 and lose a frame.
  void run(float seconds, float dt = 0.02f) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }
};

void expectNear(const Vec3& actual, const Vec3& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(AnimationClips, RateParameterScalesMotionAndTimeScaleZeroFreezesIt) {
  animate(R"({"floats": {"anispeed": 2}, "clips": [
    {"name": "spin", "rate": "anispeed", "rotate": [0, 45, 0]},
    {"name": "slide", "rate": "anispeed", "speed": 0.5, "move": [0, 0, -3]},
    {"name": "scroll", "scroll": [0.25, 0]}]})");
  run(1.0f);
  // In one second the spin turns 2 * 45 = 90 degrees and the slide moves 2 * 0.5 * -3 = -3. The
  // scroll names no rate, so it advances by its plain 0.25.
  expectNear(a().localEulerAngles(), {0, 90, 0}, 0.01f);
  expectNear(a().localPosition(), {0, 0, -3});
  EXPECT_NEAR(a().textureOffset().x, 0.25f, 1e-4f);

  engine->setTimeScale(0.0f);
  run(1.0f);
  expectNear(a().localEulerAngles(), {0, 90, 0}, 0.01f);
  // Time runs again, so the parameter alone must hold the slide at -3.
  engine->setTimeScale(1.0f);
  a().setFloat("anispeed", 0.0f); // a component stops the course
  run(1.0f);
  expectNear(a().localPosition(), {0, 0, -3});
}

TEST_F(AnimationClips, BoolGatesAPoseThatBlendsInAndOut) {
  animate(R"({"clips": [{"name": "show", "when": "pauseOn", "blend": 0.5, "target": "kid",
    "off": {"scale": [0, 0, 0], "position": [0, -10, 0]}, "on": {"scale": [1, 1, 1], "position": [0, 0, 0]}}]})");
  const ObjRef kid = engine->find("kid");
  expectNear(kid.localScale(), {0, 0, 0}); // the off pose from the first frame
  a().setBool("pauseOn", true);
  run(0.2f);
  // 0.2 s of a 0.5 s blend is 0.4 of the way from scale 0 to scale 1.
  expectNear(kid.localScale(), {0.4f, 0.4f, 0.4f});
  // Longer than the 0.3 s left: the blend stops at the "on" pose and does not overshoot.
  run(0.5f);
  expectNear(kid.localPosition(), {0, 0, 0});
  a().setBool("pauseOn", false);
  run(1.0f);
  expectNear(kid.localPosition(), {0, -10, 0});
}

TEST_F(AnimationClips, GatedTimelineAddsOffsetsAndTakesThemBackWhenClosed) {
  animate(R"({"clips": [{"name": "shake", "when": "shakeon", "length": 0.2,
    "keys": [{"at": 0, "offset": [0, 0, 0]}, {"at": 0.1, "offset": [1, 0, 0]}, {"at": 0.2, "offset": [0, 0, 0]}]}]})");
  a().setLocalPosition({5, 0, 0}); // where some other component put it
  a().setBool("shakeon", true);
  // Three frames reach 0.06 s, which is 0.6 of the way to the key at 0.1, so the offset is 0.6 on
  // top of the 5 set from outside.
  run(0.06f);
  expectNear(a().localPosition(), {5.6f, 0, 0});
  a().setBool("shakeon", false);
  // One frame after the gate closes the whole offset is gone and the other component's 5 is left,
  // so repeated shakes leave no drift.
  run(0.02f);
  expectNear(a().localPosition(), {5, 0, 0});
}

TEST_F(AnimationClips, EventsCallTheOperationAtTheirMomentOfEachLoop) {
  animate(R"({"clips": [{"name": "beep", "length": 1, "events": [{"at": 0.5, "call": "beeper.sound"}]},
                     {"name": "once", "loop": false, "events": [{"at": 0, "call": "beeper.sound"}]}]})");
  EXPECT_EQ(beeps, 1); // the one-shot at 0 fired on the first frame
  // 24 frames end at 0.48 s, just short of the event at 0.5; the next two frames cross it.
  run(0.48f);
  EXPECT_EQ(beeps, 1);
  run(0.04f);
  EXPECT_EQ(beeps, 2);
  // From 0.52 s to 2.52 s the loop passes 1.5 and 2.5, which makes two more beeps; the clip with
  // "loop" false adds none.
  run(2.0f);
  EXPECT_EQ(beeps, 4);
  a().setActive(false); // an inactive controller stands still
  run(2.0f);
  EXPECT_EQ(beeps, 4);
}

TEST_F(AnimationClips, KeyedColourFollowsTheTimeline) {
  animate(R"({"clips": [{"name": "drift", "length": 2,
    "keys": [{"at": 0, "color": [1, 0, 0, 1]}, {"at": 2, "color": [0, 0, 1, 1]}]}]})");
  // A quarter of the 2 s timeline: red has fallen to 0.75 and blue has risen to 0.25.
  run(0.5f);
  const Color c = a().color();
  EXPECT_NEAR(c.x, 0.75f, 1e-3f);
  EXPECT_NEAR(c.z, 0.25f, 1e-3f);
}

TEST_F(AnimationClips, SameInputsGiveTheSameMotionBitForBit) {
  const char* animator = R"({"floats": {"anispeed": 1.3}, "clips": [
    {"name": "spin", "rate": "anispeed", "rotate": [13, 7, 29]},
    {"name": "bob", "length": 0.7, "keys": [{"at": 0, "offset": [0, 0, 0]}, {"at": 0.7, "offset": [0, 1, 0]}]}]})";
  animate(animator);
  run(3.0f, 1.0f / 60.0f);
  // Copied by value, because loading the scene again replaces the object they are read from.
  const Quat q1 = a().localRotation();
  const Vec3 p1 = a().localPosition();
  engine->loadScene("s"); // a fresh instance of the same scene
  // Repeats the zero-length frame that animate runs, so both instances see the same frames.
  engine->frame(0.0f);
  run(3.0f, 1.0f / 60.0f);
  // Exact equality on purpose: a tolerance would let small differences between the two runs
  // through.
  EXPECT_EQ(a().localRotation(), q1);
  EXPECT_EQ(a().localPosition(), p1);
}

TEST(AnimationFormat, MalformedClipsNameThePlace) {
  ComponentRegistry registry;
  registry.add<beeper>("beeper");
  // Each case pairs a broken animator with the exact path the error must report, down to the array
  // index where the place lies inside a list.
  struct Case {
    const char* json;
    const char* where;
  } cases[] = {
      {R"({"clip": []})", "animator.clip"},
      {R"({"clips": {}})", "animator.clips"},
      {R"({"clips": [{"rotate": [0, 1, 0]}]})", "animator.clips[0]"},
      {R"({"clips": [{"name": "a", "rotate": [0, 1]}]})", "animator.clips[0].rotate"},
      {R"({"clips": [{"name": "a", "move": [0, "x", 0]}]})", "animator.clips[0].move[1]"},
      {R"({"clips": [{"name": "a"}]})", "animator.clips[0]"},
      {R"({"clips": [{"name": "a", "rotate": [0, 1, 0]}, {"name": "a", "move": [0, 1, 0]}]})",
       "animator.clips[1].name"},
      {R"({"clips": [{"name": "a", "on": {"scale": [1, 1, 1]}, "off": {"scale": [0, 0, 0]}}]})",
       "animator.clips[0]"},
      {R"({"clips": [{"name": "a", "when": "b", "on": {"scale": [1, 1, 1]}, "off": {"color": [0, 0, 0, 1]}}]})",
       "animator.clips[0]"},
      {R"({"clips": [{"name": "a", "keys": [{"at": 0.5, "offset": [0, 0, 0]}, {"at": 0.2, "offset": [0, 0, 0]}]}]})",
       "animator.clips[0].keys[1].at"},
      {R"({"clips": [{"name": "a", "length": 1, "events": [{"at": 0.5, "call": "nosuch.sound"}]}]})",
       "animator.clips[0].events[0].call"},
      {R"({"clips": [{"name": "a", "length": 1, "events": [{"at": 0.5, "call": "beeper.nosuch"}]}]})",
       "animator.clips[0].events[0].call"},
      {R"({"clips": [{"name": "a", "events": [{"at": 0, "call": "beeper.sound"}]}]})",
       "animator.clips[0].length"},
      {R"({"floats": {"anispeed": true}})", "animator.floats.anispeed"},
      {R"({"clips": [{"name": "a", "rate": "!x", "rotate": [0, 1, 0]}]})", "animator.clips[0].rate"},
  };
  for (const Case& c : cases) {
    // Prints the case's JSON with any failure, since all the cases share the same few lines.
    SCOPED_TRACE(c.json);
    try {
      // The registry lets the parser look up "call" targets, so an unknown component or operation
      // is refused here and not when the event comes due. "animator" is the prefix of each
      // reported path.
      parseAnimator(Json::parse(c.json), "animator", &registry);
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.where, c.where) << e.what();
    }
  }
}

TEST(AnimationFormat, SceneLoaderRejectsABadAnimatorAtParseTime) {
  ComponentRegistry registry;
  SceneLibrary scenes(registry);
  const Json scene =
      Json::parse(R"({"objects": [{"name": "x", "animator": {"clips": [{"name": "a", "grow": 1}]}}]})");
  try {
    // The error must come from addScene itself, before any engine exists; its path starts with the
    // file name given here.
    scenes.addScene("s", scene, "s.json");
    ADD_FAILURE() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.where, "s.json.objects[0].animator.clips[0].grow");
  }
}

} // namespace
