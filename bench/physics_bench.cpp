// Trigger world at game scale: every collider is updated each physics step,
// then overlaps are detected.
#include "platform/physics.h"

#include <cmath>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

using namespace velora::physics;

constexpr int kGrid = 45; // 45 x 45 = 2025 colliders, about 2,000

double peakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Scene {
  TriggerWorld world;
  std::vector<Key> keys;
  std::vector<glm::vec3> base;
  std::vector<Pose> poses;

  // Unit boxes (turning about y) and spheres on a grid, each drifting by up to
  // 0.3 m around its place, so neighbours keep meeting and parting.
  explicit Scene(float spacing) {
    for (int i = 0; i < kGrid * kGrid; ++i) {
      Shape shape;
      shape.sphere = i % 3 == 0;
      shape.radius = 0.5f;
      const Key key = 1000 + static_cast<Key>(i) * 7;
      world.add(key, shape);
      keys.push_back(key);
      base.emplace_back(static_cast<float>(i % kGrid) * spacing, 0.0f,
                        static_cast<float>(i / kGrid) * spacing);
      poses.emplace_back();
    }
  }

  std::size_t step(int t) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const float phase = static_cast<float>(t) * 0.05f + static_cast<float>(i) * 0.37f;
      Pose& p = poses[i];
      p.position = base[i] + glm::vec3(0.3f * std::sin(phase), 0.0f, 0.3f * std::cos(phase * 0.7f));
      p.rotation = glm::angleAxis(phase * 0.1f, glm::vec3(0.0f, 1.0f, 0.0f));
      world.update(keys[i], p, true);
    }
    return world.detect().size();
  }
};

// Argument: grid spacing in cm. At 120 most neighbours are within reach of
// the narrowphase every step; at 150 only a few pairs meet.
void BM_UpdateAllAndDetect(benchmark::State& state) {
  Scene scene(static_cast<float>(state.range(0)) / 100.0f);
  int t = 0;
  scene.step(t++); // initial overlaps
  std::size_t entered = 0;
  for (auto _ : state) entered += scene.step(t++);
  state.counters["colliders"] = static_cast<double>(scene.keys.size());
  state.counters["enters/step"] = static_cast<double>(entered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateAllAndDetect)->Arg(120)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_UpdateAllStillAndDetect(benchmark::State& state) {
  Scene scene(1.2f);
  scene.step(0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < scene.keys.size(); ++i)
      scene.world.update(scene.keys[i], scene.poses[i], true);
    benchmark::DoNotOptimize(scene.world.detect());
  }
}
BENCHMARK(BM_UpdateAllStillAndDetect)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Scene scene(1.2f);
  scene.step(0);
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 50.0f ? 0.0f : x + 0.3f;
    benchmark::DoNotOptimize(scene.world.raycast({x, 5.0f, 20.0f}, {0.1f, -1.0f, 0.2f}, 100.0f));
  }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// N unit boxes at one point, entering at once, then one detect(): the cost of a
// scene that piles colliders up. Arguments: N, and whether they listen (their
// objects have contact handlers). Silent ones never pair with each other;
// listening ones stop at kMaxPairs pairs.
void BM_CrowdAtOnePoint(benchmark::State& state) {
  const Key n = static_cast<Key>(state.range(0));
  const bool listening = state.range(1) != 0;
  std::size_t entered = 0;
  for (auto _ : state) {
    TriggerWorld world;
    for (Key k = 0; k < n; ++k) {
      world.add(k, Shape{});
      world.setListening(k, listening);
      world.update(k, Pose{}, true);
    }
    entered = world.detect().size();
    state.counters["limit reached"] = world.pairLimitReached();
  }
  state.counters["pairs"] = static_cast<double>(entered);
  state.counters["peak RSS MB"] = peakRssMb();
}
BENCHMARK(BM_CrowdAtOnePoint)
    ->Args({4000, 0})
    ->Args({8000, 0})
    ->Args({20000, 0})
    ->Args({4000, 1})
    ->Unit(benchmark::kMillisecond);

// 20,000 unit boxes in a row (touching their neighbours) or on a square grid,
// one in ten listening; per step, all of them move by a little (argument 1) or
// stay (0). The row once cost nearly three times the grid.
void BM_RowOrGrid(benchmark::State& state) {
  constexpr int kCount = 20000;
  const bool row = state.range(0) != 0;
  const bool moving = state.range(1) != 0;
  TriggerWorld world;
  std::vector<glm::vec3> base;
  for (int i = 0; i < kCount; ++i) {
    world.add(static_cast<Key>(i), Shape{});
    world.setListening(static_cast<Key>(i), i % 10 == 0);
    base.push_back(row ? glm::vec3(static_cast<float>(i), 0.0f, 0.0f)
                       : glm::vec3(static_cast<float>(i % 141), 0.0f, static_cast<float>(i / 141)));
  }
  int t = 0;
  auto step = [&] {
    const glm::vec3 shift(0.0f, moving ? 0.3f * static_cast<float>(t++ % 2) : 0.0f, 0.0f);
    for (int i = 0; i < kCount; ++i)
      world.update(static_cast<Key>(i), Pose{base[static_cast<std::size_t>(i)] + shift}, true);
    return world.detect().size();
  };
  step();
  for (auto _ : state) benchmark::DoNotOptimize(step());
  state.counters["peak RSS MB"] = peakRssMb();
}
BENCHMARK(BM_RowOrGrid)
    ->ArgNames({"row", "moving"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
