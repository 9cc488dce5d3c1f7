// The engine's frame loop, timing, destroys, loads and routines, driven by
// probe components that write what happens to a trace.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine.h"
#include "platform/registry.h"

using namespace velora;

namespace {

// Shared by the probes of every object, so the order of its entries is the order in which the
// engine ran their handlers across objects. It outlives a single test, which is why SetUp clears
// it.
std::vector<std::string> trace;

// Scenes set the fields listed in VELORA_FIELDS from their JSON, and tests call the functions
// listed in VELORA_OPS by name through type().op(). A member left out of those lists could not be
// reached in these ways.
struct probe : Component {
  std::string tag;
  TemplateRef spawn;
  ObjRef target;
  bool wake = false; // activates target on start
  // The trace entry comes before the wake-up, so "waker:start" stands ahead of whatever the woken
  // target writes.
  void start() override {
    trace.push_back(tag + ":start");
    if (wake) target.setActive(true);
  }
  void update() override { trace.push_back(tag + ":update"); }
  void fixedUpdate() override { trace.push_back(tag + ":fixed"); }
  void onPress() override { trace.push_back(tag + ":press"); }
  void onRelease() override { trace.push_back(tag + ":release"); }
  bool spawnOnContact = false;
  // The name check stops a chain: the new bullet appears on top of its maker and touches it in
  // turn, and without the check that contact would make another bullet, and so on.
  void onContact(ObjRef other) override {
    trace.push_back(tag + ":contact:" + other.name());
    if (spawnOnContact && other.name() != "bullet") spawnOne();
  }
  void onAppPause() override { trace.push_back(tag + ":pause"); }
  // The part before the first co_await runs inside the call itself. The second wait is zero
  // seconds long, to show that even an empty wait gives up the rest of the frame.
  Routine ticker() {
    trace.push_back(tag + ":routine0");
    co_await wait(0.05f);
    trace.push_back(tag + ":routine1");
    co_await wait(0.0f);
    trace.push_back(tag + ":routine2");
  }
  void spawnOne() { instantiate(spawn, Vec3(1, 2, 3), Quat(1, 0, 0, 0)); }
  void spawnPuff() { instantiate(loadTemplate("fx/puff"), Vec3(0), Quat(1, 0, 0, 0)); }
  VELORA_FIELDS(tag, spawn, target, wake, spawnOnContact)
  VELORA_OPS(ticker, spawnOne, spawnPuff)
};

// Overrides only start: it must never be in the frame lists.
struct startonly : Component {
  void start() override { trace.push_back("startonly"); }
};

// The probe types are registered before a test adds its scenes, whose JSON names them by the
// strings given here.
struct Fixture : velora::testing::EngineTest {
  void SetUp() override {
    trace.clear();
    registry.add<probe>("probe");
    registry.add<startonly>("startonly");
  }
  // Empties the trace as it returns it, so each expectation covers just what happened since the
  // last take. Tests also call it bare to drop entries they do not care about.
  std::vector<std::string> take() { return std::exchange(trace, {}); }
};

using Strings = std::vector<std::string>;

TEST_F(Fixture, FrameRunsHandlersInDocumentedOrder) {
  scene("S", R"({"objects": [
    {"name": "a", "collider": {"box": [1, 1, 1]}, "components": [{"type": "probe", "tag": "a"}]},
    {"name": "b", "collider": {"sphere": 0.5}, "components": [{"type": "probe", "tag": "b"}]}]})");
  boot("S");
  frames(1);
  // Neither object has a position, so the two colliders overlap from the start. One 0.02 s frame
  // makes one physics step, and both sides hear of the contact after the fixed updates and before
  // the updates.
  EXPECT_EQ(take(), (Strings{"a:start", "b:start", "a:fixed", "b:fixed", "a:contact:b", "b:contact:a",
                             "a:update", "b:update"}));
  // The overlap was entered once; it is not entered again while it lasts.
  engine->pressObject(engine->world().find("b"));
  // The pause is asked for after the press but is traced before it: the press waits for the frame
  // and is delivered between the physics step and the updates.
  engine->applicationPause();
  frames(1);
  EXPECT_EQ(take(), (Strings{"a:pause", "b:pause", "a:fixed", "b:fixed", "b:press", "a:update", "b:update"}));
  // The call names no object: the release goes to b because b took the last press.
  engine->releasePointer();
  frames(1);
  EXPECT_EQ(take(), (Strings{"a:fixed", "b:fixed", "b:release", "a:update", "b:update"}));
  // A release with no press before it reaches no one.
  engine->releasePointer();
  frames(1);
  EXPECT_EQ(take(), (Strings{"a:fixed", "b:fixed", "a:update", "b:update"}));
}

TEST_F(Fixture, PhysicsStepsFollowScaledTimeAndTimeScaleZeroFreezes) {
  scene("S", R"({"objects": [{"name": "a", "components": [{"type": "probe", "tag": "a"}]}]})");
  boot("S");
  frames(1, 0.05f); // 2.5 steps of 0.02: two now, the half carries over
  auto count = [](const Strings& t, const std::string& what) { return std::count(t.begin(), t.end(), what); };
  EXPECT_EQ(count(take(), "a:fixed"), 2);
  // The 0.01 s carried over and this 0.01 s make up one whole step of 0.02.
  frames(1, 0.01f);
  EXPECT_EQ(count(take(), "a:fixed"), 1);
  // At scale zero the updates still run, once per frame, but time() must not move at all, hence
  // the exact comparisons below.
  engine->setTimeScale(0);
  const double before = engine->time();
  frames(10, 0.05f);
  Strings t = take();
  EXPECT_EQ(count(t, "a:fixed"), 0);
  EXPECT_EQ(count(t, "a:update"), 10);
  EXPECT_EQ(engine->time(), before);
  EXPECT_EQ(engine->deltaTime(), 0.0f);
}

// A step length that takes (next to) nothing off the accumulator would spin
// the step loop forever: the frame refuses it instead, even with no time to use up.
TEST_F(Fixture, AStepLengthThatCannotUseTimeUpStopsTheFrame) {
  scene("S", R"({"objects": [{"name": "a", "components": [{"type": "probe", "tag": "a"}]}]})");
  // Zero takes nothing off the accumulator and a negative step adds to it. The two tiny ones are
  // above zero, yet 0.02 - 1e-30 rounds back to 0.02, so a plain test for step > 0 would let them
  // through.
  for (float step : {0.0f, -0.02f, 1e-40f, 1e-30f}) {
    SCOPED_TRACE(step);
    boot("S", step);
    // A frame of no length would never enter the step loop, so the refusal has to come from a
    // check made before it. The next line shows that the same engine refuses again.
    EXPECT_THROW(frames(1, 0.0f), std::runtime_error);
    EXPECT_THROW(frames(1, 0.02f), std::runtime_error);
  }
}

TEST_F(Fixture, OnlyOverriddenHandlersAreListedAndInactiveObjectsWaitToStart) {
  scene("S", R"({"objects": [
    {"name": "s", "components": [{"type": "startonly"}]},
    {"name": "parent", "active": false, "children": [{"name": "kid", "components": [{"type": "probe", "tag": "kid"}]}]}]})");
  boot("S");
  frames(2);
  // Two frames leave a single entry: start runs once, and the kid stays silent because its parent
  // is inactive, though it is not marked inactive itself.
  EXPECT_EQ(take(), (Strings{"startonly"}));
  engine->find("parent").setActive(true);
  frames(1);
  EXPECT_EQ(take(), (Strings{"kid:start", "kid:fixed", "kid:update"}));
}

TEST_F(Fixture, InstancesJoinNextFrameAndDestroysWaitForFrameEnd) {
  scene("S", R"({"objects": [{"name": "a", "components": [{"type": "probe", "tag": "a", "spawn": "bullet"}]}],
    "templates": [{"name": "bullet", "components": [{"type": "probe", "tag": "bullet"}]}]})");
  boot("S");
  frames(1);
  take();
  Component* a = engine->component(engine->world().find("a"), "probe");
  // Called between frames. The bullet can be found and has its position at once, but its start
  // waits for the next frame, where it runs ahead of all the fixed updates.
  a->type().op("spawnOne")->call(*a);
  ObjRef bullet = engine->find("bullet");
  ASSERT_TRUE(bullet);
  EXPECT_EQ(bullet.position(), Vec3(1, 2, 3));
  frames(1);
  EXPECT_EQ(take(), (Strings{"bullet:start", "a:fixed", "bullet:fixed", "a:update", "bullet:update"}));
  engine->destroy(bullet.id());
  EXPECT_TRUE(bullet); // still there until the frame ends
  frames(1);
  EXPECT_FALSE(bullet);
  // The reference outlives its object: it turns false and gives an empty name instead of failing.
  EXPECT_EQ(bullet.name(), "");
  bullet.setActive(true); // a stale reference does nothing
}

TEST_F(Fixture, TimedDestroyUsesScaledTime) {
  scene("S", R"({"objects": [{"name": "a"}]})");
  boot("S");
  frames(1, 0.1f); // scaled time 0.1
  ObjRef a = engine->find("a");
  engine->destroy(a.id(), 0.25f); // due at 0.35
  frames(2, 0.1f);                // 0.3
  EXPECT_TRUE(a);
  engine->setTimeScale(0);
  // Half a second of unscaled time goes by, well past the 0.25 s delay, but scaled time stays at
  // 0.3.
  frames(5, 0.1f);
  EXPECT_TRUE(a);
  engine->setTimeScale(1);
  frames(1, 0.05f); // 0.35
  EXPECT_FALSE(a);
}

// A load of a scene that does not exist leaves the scene as it is and tells the
// host's diagnostics, not the game's debug log.
TEST_F(Fixture, ALoadOfNoSceneIsReportedAndChangesNothing) {
  scene("A", R"({"objects": [{"name": "inA"}]})");
  boot("A");
  frames(1);
  engine->loadScene("Nowhere");
  engine->loadScene(7);
  frames(1);
  engine->loadScene("Nowhere");
  frames(1);
  EXPECT_EQ(engine->sceneName(), "A");
  EXPECT_TRUE(engine->find("inA"));
  // Index 7 was asked for second but is reported first: a bad index is turned down at the call,
  // while a name is looked up when the frame carries out the load. The bad index does not displace
  // the waiting name either, so Nowhere is reported twice.
  EXPECT_EQ(rig.services.reported,
            (Strings{"no scene at build index 7", "no scene named Nowhere", "no scene named Nowhere"}));
  EXPECT_TRUE(rig.services.log.lines().empty());
}

TEST_F(Fixture, LoadsAreDeferredLastWinsAndKeepAliveSurvives) {
  scene("A", R"({"objects": [{"name": "keeper"}, {"name": "inA", "children": [{"name": "childA"}]}]})");
  scene("B", R"({"objects": [{"name": "inB", "components": [{"type": "probe", "tag": "b"}]}]})");
  scene("C", R"({"objects": [{"name": "inC"}]})");
  boot("A");
  frames(1);
  engine->keepAlive(engine->world().find("keeper"));
  engine->setRenderSettings({.fogStart = 1, .fogEnd = 5}); // a scene's look ends with it
  engine->loadScene("C");
  // Build indices follow the order of the scene() calls above: A is 0, B is 1, C is 2.
  engine->loadScene(1); // build index 1 is B: the last request wins
  EXPECT_EQ(engine->sceneName(), "A");
  EXPECT_TRUE(engine->find("inA"));
  frames(1);
  EXPECT_EQ(engine->sceneName(), "B");
  EXPECT_EQ(engine->sceneIndex(), 1);
  EXPECT_FALSE(engine->find("inA"));
  EXPECT_FALSE(engine->find("childA"));
  EXPECT_FALSE(engine->find("inC"));
  EXPECT_TRUE(engine->find("keeper"));
  EXPECT_EQ(engine->renderSettings().fogEnd, RenderSettings{}.fogEnd);
  // The new scene is loaded early enough in the frame to start, step and update within it.
  EXPECT_EQ(take(), (Strings{"b:start", "b:fixed", "b:update"}));
  // Kept objects come first in scene order.
  EXPECT_EQ(engine->world().objects().front(), engine->world().find("keeper"));
}

TEST_F(Fixture, RoutinesWaitInScaledTimeAndDieWithTheirOwner) {
  scene(
      "S",
      R"({"objects": [{"name": "a", "components": [{"type": "startonly"}, {"type": "probe", "tag": "r"}]}]})");
  scene("T", R"({"objects": []})");
  boot("S");
  frames(1);
  take();
  // The object carries two components, so the probe is picked by its type name, not by its place.
  Component* c = engine->component(engine->world().find("a"), "probe");
  c->type().op("ticker")->call(*c);
  EXPECT_EQ(take(), (Strings{"r:routine0"}));
  frames(2); // 0.04 s of the 0.05 s wait
  take();
  engine->setTimeScale(0);
  // The routine has 0.01 s left to wait. Frozen frames bring updates but no physics steps, and do
  // not use that rest up.
  frames(3);
  EXPECT_EQ(take(), (Strings{"r:update", "r:update", "r:update"}));
  engine->setTimeScale(1);
  frames(1);
  // 0.06 s have now passed, more than the 0.05 asked for. Routines resume after the frame's
  // updates.
  EXPECT_EQ(take(), (Strings{"r:fixed", "r:update", "r:routine1"}));
  frames(1);
  EXPECT_EQ(take(), (Strings{"r:fixed", "r:update", "r:routine2"}));
  // A routine stops with its component.
  c->type().op("ticker")->call(*c);
  engine->loadScene("T");
  // Five frames are 0.1 s, enough for the 0.05 s wait to end if the routine were still alive.
  frames(5);
  EXPECT_EQ(take(), (Strings{"r:routine0"}));
}

TEST_F(Fixture, ReferencesResolveInsideTheInstanceFirst) {
  scene("S",
        R"({"objects": [{"name": "a", "components": [{"type": "probe", "spawn": "pair"}]}, {"name": "part"}],
    "templates": [{"name": "pair", "components": [{"type": "probe", "target": "part"}], "children": [{"name": "part"}]}]})");
  boot("S");
  frames(1);
  Component* a = engine->component(engine->world().find("a"), "probe");
  a->type().op("spawnOne")->call(*a);
  auto* pair = static_cast<probe*>(engine->component(engine->world().find("pair"), "probe"));
  ASSERT_TRUE(pair->target);
  // The child has no offset of its own and so sits where spawnOne puts the pair. The scene's
  // "part" has no position either and stays at the origin, which tells the two apart.
  EXPECT_EQ(pair->target.position(), Vec3(1, 2, 3)); // the instance's child, not the scene's "part"
  EXPECT_EQ(pair->target.get()->transform.parent(), engine->world().find("pair"));
}

TEST_F(Fixture, PointerPressPicksTheNearestActiveColliderThroughTheCamera) {
  scene("S", R"({"objects": [
    {"name": "far", "position": [0, 0, 20], "collider": {"box": [2, 2, 2]}, "components": [{"type": "probe", "tag": "far"}]},
    {"name": "near", "position": [0, 0, 10], "collider": {"box": [2, 2, 2]}, "components": [{"type": "probe", "tag": "near"}]},
    {"name": "side", "position": [8, 0, 10], "collider": {"box": [2, 2, 2]}, "components": [{"type": "probe", "tag": "side"}]}]})");
  boot("S");
  frames(1);
  take();
  // Holding the pointer for one frame and letting go in the next gives one press and one release.
  // The per-frame update and fixed entries are filtered out, leaving the pointer's own.
  auto click = [&](glm::vec2 at) {
    input.pointer = at;
    input.pointerHeld = true;
    frames(1);
    input.pointerHeld = false;
    frames(1);
    Strings t = take();
    std::erase_if(t, [](const std::string& s) {
      return s.find(":update") != std::string::npos || s.find(":fixed") != std::string::npos;
    });
    return t;
  };
  // The middle of the 800 by 480 view looks straight down the z axis, where the boxes at z = 10
  // and z = 20 lie behind one another. The farther is listed first in the scene, so list order
  // cannot give the right answer.
  EXPECT_EQ(click({400, 240}), (Strings{"near:press", "near:release"}));
  // Only the collider goes; the object stays active, yet the ray now passes through to the one
  // behind.
  engine->find("near").setColliderEnabled(false);
  EXPECT_EQ(click({400, 240}), (Strings{"far:press", "far:release"}));
  EXPECT_EQ(click({10, 10}), Strings{});
  // The side box at x = 8, z = 10 is right of centre: tan(30) * 10 * 800/480 = 9.6 world units to the edge.
  EXPECT_EQ(click({400 + 400 * 8 / 9.6225f, 240}), (Strings{"side:press", "side:release"}));
}

} // namespace

namespace {
TEST_F(Fixture, LifetimeExpiresWithTheComponent) {
  scene("S", R"({"objects": [{"name": "a", "components": [{"type": "probe"}]}]})");
  boot("S");
  frames(1);
  // A weak pointer watches the lifetime without prolonging it; holding the shared pointer here
  // would keep it from expiring.
  std::weak_ptr<void> alive = engine->component(engine->world().find("a"), "probe")->lifetime();
  EXPECT_FALSE(alive.expired());
  engine->destroy(engine->world().find("a"));
  frames(1);
  EXPECT_TRUE(alive.expired());
}
} // namespace

namespace {
TEST_F(Fixture, ResourceTemplatesAreNamedByPathAndSceneTemplatesComeFirst) {
  scenes->addResource("fx/puff", Json::parse(R"({"name": "whatever", "tag": "fromResource"})"), "puff.json");
  scene("A", R"({"objects": [{"name": "a", "components": [{"type": "probe"}]}]})");
  scene("B", R"({"objects": [{"name": "a", "components": [{"type": "probe"}]}],
    "templates": [{"name": "fx/puff", "tag": "fromScene"}]})");
  boot("A");
  frames(1);
  // The search is by path, so it also proves that the instance is called "fx/puff" and not
  // "whatever", the name in the resource's JSON.
  auto puff = [&] {
    Component* c = engine->component(engine->world().find("a"), "probe");
    c->type().op("spawnPuff")->call(*c);
    return engine->find("fx/puff").tag();
  };
  EXPECT_EQ(puff(), "fromResource");
  engine->loadScene("B");
  // The load takes effect in this frame. Without it puff() would still act on the object of scene
  // A.
  frames(1);
  EXPECT_EQ(puff(), "fromScene");
}
} // namespace

namespace {
TEST_F(Fixture, AnObjectWokenByAStartStartsInTheSameFrame) {
  scene("S", R"({"objects": [
    {"name": "early", "active": false, "components": [{"type": "probe", "tag": "early"}]},
    {"name": "waker", "components": [{"type": "probe", "tag": "waker", "wake": true, "target": "early"}]}]})");
  boot("S");
  frames(1);
  // "early" comes first in the scene but starts second, since it was inactive until the waker's
  // start. From then on the handlers follow scene order again, with "early" in front.
  EXPECT_EQ(take(), (Strings{"waker:start", "early:start", "early:fixed", "waker:fixed", "early:update",
                             "waker:update"}));
}
} // namespace

namespace {
TEST_F(Fixture, AnInstanceTakesPartInPhysicsOnlyOnceItHasJoined) {
  scene("S", R"({"objects": [
    {"name": "a", "position": [1, 2, 3], "collider": {"sphere": 1},
     "components": [{"type": "probe", "tag": "a", "spawn": "bullet", "spawnOnContact": true}]},
    {"name": "b", "position": [1, 2, 3], "collider": {"sphere": 1}}],
    "templates": [{"name": "bullet", "collider": {"sphere": 1}, "components": [{"type": "probe", "tag": "bullet"}]}]})");
  boot("S");
  auto contacts = [&] {
    Strings t = take();
    std::erase_if(t, [](const std::string& s) { return s.find(":contact:") == std::string::npos; });
    return t;
  };
  frames(1, 0.04f); // two steps: the bullet made in the first does not overlap in the second
  // b overlaps as well but has no probe, so its side of the contact leaves no entry.
  EXPECT_EQ(contacts(), (Strings{"a:contact:b"}));
  EXPECT_EQ(engine->world().count("bullet"), 1u);
  frames(1, 0.02f);
  // Having joined, the bullet meets both spheres in one step. The a and b pair is still
  // overlapping and is not reported again.
  EXPECT_EQ(contacts(), (Strings{"a:contact:bullet", "bullet:contact:a", "bullet:contact:b"}));
}
} // namespace
