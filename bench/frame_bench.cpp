// Headless frames of scenes of trigger boxes in rows, 50 a row, 4 apart, odd
// ones shifted 1.5: each object has a trigger collider and a component that
// counts its contacts; a moving one also drifts by sin(phase) x 0.05 a frame,
// so that neighbours meet and part. BM_Frame2000 (2,000 moving) is the layout
// the Godot peer (bench/peers/godot-triggers) builds; BM_Triggers gives how the
// cost of a frame and the memory of an object grow with the count, for static
// and moving boxes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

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

// One engine on a scene of `count` boxes, ten frames in.
struct Rows {
  Rows(int count, bool moving) : scenes(registry), prefs(storage) {
    registry.add<mover>("mover");
    registry.add<counter>("counter");
    Json objects = Json::array();
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>((i % 50) * 4 + (i % 2) * 1.5f);
      const float z = static_cast<float>((i / 50) * 4);
      Json components = Json::array({{{"type", "counter"}}});
      if (moving) components.push_back({{"type", "mover"}, {"speed", 1 + (i % 7)}});
      std::string name = "o";
      name += std::to_string(i);
      objects.push_back({{"name", name},
                         {"position", {x, 0, z}},
                         {"collider", {{"box", {1, 1, 1}}}},
                         {"components", components}});
    }
    scenes.addScene("Bench", Json{{"objects", objects}}, "bench");
    scenes.build.push_back("Bench");
    const std::size_t before = mallinfo2().uordblks;
    engine = std::make_unique<Engine>(
        EngineDescription{.scenes = scenes, .services = services.wire(prefs, random)});
    engine->loadScene("Bench");
    // 1/50 s frames: one physics step each.
    for (int i = 0; i < 10; ++i) engine->frame(0.02f);
    bytesPerObject = static_cast<double>(mallinfo2().uordblks - before) / count;
  }
  long contacts() {
    long n = 0;
    for (ObjectId id : engine->world().objects())
      n += static_cast<counter*>(engine->component(id, "counter"))->contacts;
    return n;
  }

  ComponentRegistry registry;
  SceneLibrary scenes;
  MemoryStorage storage;
  MemoryPrefStore prefs;
  HeadlessServices services;
  Random random;
  std::unique_ptr<Engine> engine;
  double bytesPerObject = 0;
};

void BM_Frame2000(benchmark::State& state) {
  Rows rows(2000, true);
  for (auto _ : state) rows.engine->frame(0.02f);
  state.counters["contacts"] = static_cast<double>(rows.contacts());
  state.counters["objects"] = static_cast<double>(rows.engine->world().objects().size());
}
BENCHMARK(BM_Frame2000)->Unit(benchmark::kMicrosecond);

// Arguments: the count of boxes, and 1 when they move.
void BM_Triggers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Rows rows(count, state.range(1) != 0);
  for (auto _ : state) rows.engine->frame(0.02f);
  state.counters["s_per_object"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_object"] = rows.bytesPerObject;
}
BENCHMARK(BM_Triggers)
    ->ArgsProduct({{1000, 4000, 16000, 64000}, {0, 1}})
    ->ArgNames({"boxes", "moving"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
