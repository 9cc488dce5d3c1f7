// A steady frame allocates nothing: frames of a scene whose objects move,
// meet and part, spin by a clip, show a changing number and write a log line
// that nobody keeps, once the scene has run long enough to have met every
// situation it repeats. This program counts every operator new of its own
// thread while a frame runs; it is its own binary, so the count sees
// nothing of the other tests.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "../unit/engine_fixture.h"
#include "platform/format.h"

namespace {

thread_local bool counting = false;
std::atomic<long> allocations{0};

void* allocate(std::size_t n) {
  if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace velora {
namespace {

// Drifts to and fro along x, so that neighbours meet and part.
struct drifter : Component {
  float speed = 1, phase = 0;
  int contacts = 0;
  void update() override {
    phase += deltaTime() * speed;
    Vec3 p = self().localPosition();
    p.x += std::sin(phase) * 0.05f;
    self().setLocalPosition(p);
  }
  void onContact(ObjRef) override { ++contacts; }
  VELORA_FIELDS(speed, phase, contacts)
};

// A label of a number that changes every frame, and a log line about it.
struct ticker : Component {
  float value = 0;
  void update() override {
    value += 1;
    self().setText(shown_(value, "T ", " u"));
    log("ticker at ", value);
  }
  VELORA_FIELDS(value)

private:
  NumberText shown_;
};

struct SteadyFrames : testing::EngineTest {
  long allocationsIn(int frames) {
    allocations = 0;
    for (int i = 0; i < frames; ++i) {
      counting = true;
      engine->frame(0.02f, input);
      counting = false;
    }
    return allocations.load();
  }
};

TEST_F(SteadyFrames, AllocateNothingOnceEverySituationHasComeBefore) {
  registry.add<drifter>("drifter");
  registry.add<ticker>("ticker");
  registerGameComponents(registry);
  Json objects = Json::array();
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>((i % 20) * 4 + (i % 2) * 1.5f);
    const float z = static_cast<float>((i / 20) * 4);
    objects.push_back({{"name", "box"},
                       {"position", {x, 0, z}},
                       {"collider", {{"box", {1, 1, 1}}}},
                       {"components", {{{"type", "drifter"}, {"speed", 1 + (i % 7)}}}}});
  }
  objects.push_back(Json::parse(R"({"name": "wheel", "components": [{"type": "roll2", "dir": [0, 45, 0]}],
    "animator": {"clips": [{"name": "spin", "rotate": [0, 0, 90]}]},
    "children": [{"name": "spoke", "position": [2, 0, 0], "collider": {"box": [1, 1, 1]}}]})"));
  objects.push_back(Json::parse(R"({"name": "score", "text": "0", "components": [{"type": "ticker"}]})"));
  scene("Steady", Json{{"objects", objects}}.dump());
  rig.services.log.keepLines(false); // as the windowed game has it
  boot("Steady");
  // Every drifter's rate is a whole number of radians a second: after 2 pi
  // seconds (315 frames) they are all back where they began.
  EXPECT_GT(allocationsIn(700), 0); // the first frames build the scene and the pools
  EXPECT_EQ(allocationsIn(400), 0);
  long contacts = 0;
  for (ObjectId id : engine->world().objects())
    if (auto* d = static_cast<drifter*>(engine->component(id, "drifter"))) contacts += d->contacts;
  EXPECT_GT(contacts, 0); // the boxes did meet
  EXPECT_EQ(engine->find("score").text(), "T 1100 u");
}

} // namespace
} // namespace velora
