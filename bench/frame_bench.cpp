// One headless frame of a scene with 2,000 live objects, each with a trigger
// collider and two components: one moves the object, one counts contacts.
// Objects drift in pairs so that some overlap and deliver contacts.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/registry.h"

using namespace velora;

namespace {

struct mover : Component {
  float speed = 1;
  float phase = 0;
  void update() override {
    phase += deltaTime() * speed;
    ObjRef o = self();
    Vec3 p = o.localPosition();
    p.x += std::sin(phase) * 0.05f;
    o.setLocalPosition(p);
  }
  VELORA_FIELDS(speed, phase)
};

struct counter : Component {
  int contacts = 0;
  int frames = 0;
  void update() override { ++frames; }
  void onContact(ObjRef) override { ++contacts; }
  VELORA_FIELDS(contacts, frames)
};

void BM_Frame2000(benchmark::State& state) {
  ComponentRegistry registry;
  registry.add<mover>("mover");
  registry.add<counter>("counter");
  SceneLibrary scenes(registry);
  Json objects = Json::array();
  for (int i = 0; i < 2000; ++i) {
    const float x = static_cast<float>((i % 50) * 4 + (i % 2) * 1.5f);
    const float z = static_cast<float>((i / 50) * 4);
    objects.push_back({{"name", "o" + std::to_string(i)},
                       {"position", {x, 0, z}},
                       {"collider", {{"box", {1, 1, 1}}}},
                       {"components", {{{"type", "mover"}, {"speed", 1 + (i % 7)}}, {{"type", "counter"}}}}});
  }
  scenes.addScene("Bench", Json{{"objects", objects}}, "bench");
  scenes.build.push_back("Bench");
  MemoryStorage storage;
  MemoryPrefStore prefs(storage);
  HeadlessServices services;
  Random random;
  Engine engine(EngineDescription{.scenes = scenes, .services = services.wire(prefs, random)});
  engine.loadScene("Bench");
  // 1/50 s frames: one physics step each.
  for (int i = 0; i < 10; ++i) engine.frame(0.02f);
  for (auto _ : state) engine.frame(0.02f);
  long contacts = 0;
  for (ObjectId id : engine.world().objects())
    contacts += static_cast<counter*>(engine.component(id, "counter"))->contacts;
  state.counters["contacts"] = static_cast<double>(contacts);
  state.counters["objects"] = static_cast<double>(engine.world().objects().size());
}
BENCHMARK(BM_Frame2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
