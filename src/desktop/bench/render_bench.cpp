// Render benchmark: 2,000 boxes (a tenth of them spinning, a twentieth
// transparent) and 200 text labels at 1280x720, drawn through the desktop
// renderer on whatever OpenGL the machine has (Mesa's llvmpipe in CI).
// Prints the launch-to-first-frame time, then frame times (a frame is the
// engine's step plus drawing, finished on the GPU). BM_ScreenLabels: how a
// frame grows with 100 to 6,400 screen labels of a number that changes every
// frame, laid over the screen in a grid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include <malloc.h>

#include "client/game_scenes.h"
#include "desktop/game.h"
#include "platform/format.h"
#include "render/gl.h"
#include "render/text.h"

namespace {

using namespace velora;
using Clock = std::chrono::steady_clock;

Json benchScene() {
  Json objects = Json::array();
  objects.push_back(
      {{"name", "Cam"}, {"position", {0, 12, -20}}, {"euler", {20, 0, 0}}, {"camera", {{"fov", 60}}}});
  for (int i = 0; i < 2000; ++i) {
    // Fifty boxes to a row, 2 apart and centred on x = 0 (-49 to 49); the 40 rows run from z = 0
    // to 117. Box 75 is column 25 of row 1: x = 1, z = 3.
    const float x = static_cast<float>(i % 50) * 2.0f - 49.0f, z = static_cast<float>(i / 50) * 3.0f;
    Json box = {{"name", "box"},
                {"position", {x, (i % 7) * 0.5, z}},
                {"renderer",
                 {{"mesh", "box"},
                  {"color", {(i % 5) / 4.0, (i % 3) / 2.0, 1.0 - (i % 4) / 3.0, i % 20 == 0 ? 0.5 : 1.0}}}}};
    // A multiple of 20 is also a multiple of 10, so the 100 transparent boxes are among the 200
    // that spin.
    if (i % 10 == 0) box["animator"] = {{"clips", {{{"name", "spin"}, {"rotate", {0, 90, 0}}}}}};
    objects.push_back(box);
  }
  // Ten rows of 20 labels: x from -47.5 to 47.5, z from 0 to 108, above the same ground as the
  // boxes.
  for (int i = 0; i < 200; ++i)
    objects.push_back({{"name", "label"},
                       {"position", {(i % 20) * 5.0 - 47.5, 3, (i / 20) * 12.0}},
                       {"text", "Label " + std::to_string(i)}});
  return {{"objects", objects}};
}

// A label of the frames counted so far.
struct framecount : Component {
  // A float counts whole numbers exactly up to 16,777,216; beyond that, adding one no longer
  // changes it.
  float frames = 0;
  void update() override { self().setText(shown_(++frames)); }

private:
  NumberText shown_;
};

Json labelScene(int count) {
  Json objects = Json::array();
  objects.push_back({{"name", "Cam"}, {"camera", {{"fov", 60}}}});
  // Columns and rows follow the 16:9 screen. For 100 labels, sqrt(177.8) is 13.3, so 14 columns,
  // and 113 / 14 gives 8 rows. With no labels the floor of one column keeps the next line from
  // dividing by zero.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 16.0 / 9.0))));
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    // The half puts a label in the middle of its cell, so both values stay strictly between 0 and
    // 1: the first of 100 is at about (0.036, 0.063).
    const double x = (i % columns + 0.5) / columns, y = (i / columns + 0.5) / rows;
    objects.push_back({{"name", "label"},
                       {"position", {x, y, 0}},
                       {"scale", {0.3, 0.3, 0.3}},
                       {"screen_text", "0"},
                       {"components", {{{"type", "framecount"}}}}});
  }
  return {{"objects", objects}};
}

// What main() sets up once for both benchmarks. Members are destroyed last to first, so the game
// goes before the window and the scenes it was built on.
struct Bench {
  client::GameScenes library;
  desktop::Window window;
  std::unique_ptr<desktop::Game> game;
  double launchMs = 0;
};

// The benchmarks are registered before main() runs and take only a State, so they reach the game
// through this pointer. It must be set before they run.
Bench* bench = nullptr;

// Steps the scene main() loaded and loads none itself. BM_ScreenLabels leaves its own scene
// behind, so this benchmark has to be registered ahead of it.
void BM_Frame(benchmark::State& state) {
  for (auto _ : state) {
    bench->game->step(1.0f / 60.0f);
    // Waits until OpenGL has finished, so the time covers the drawing and not just the queueing of
    // its commands.
    glFinish();
  }
  const render::RenderStats& s = bench->game->renderer().stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["glyphs"] = s.glyphs;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ScreenLabels(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string name = "labels" + std::to_string(count);
  // Memory against the same screen without labels.
  bench->game->loadScene("labels0");
  // A few frames run before both readings, so that what a scene allocates in its first frames is
  // counted each time.
  for (int i = 0; i < 3; ++i) bench->game->step(1.0f / 60.0f);
  const std::size_t before = mallinfo2().uordblks;
  bench->game->loadScene(name);
  for (int i = 0; i < 3; ++i) bench->game->step(1.0f / 60.0f);
  glFinish();
  // Converted before subtracting: the sizes are unsigned, and a smaller second reading would wrap
  // to a huge number.
  const double bytes = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
  for (auto _ : state) {
    bench->game->step(1.0f / 60.0f);
    glFinish();
  }
  const render::RenderStats& s = bench->game->renderer().stats();
  state.counters["glyphs"] = s.glyphs;
  // The rate is labels drawn per second, and inverting it gives seconds per label. 400 labels over
  // 100 iterations in 2 s are 20,000 a second, or 0.00005 s each.
  state.counters["s_per_label"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_label"] = bytes / count;
}
BENCHMARK(BM_ScreenLabels)->Arg(100)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  render::preloadDefaultFont();
  Bench b;
  b.library.scenes.addScene("bench", benchScene(), "render bench scene");
  // The name must match the component type that labelScene() writes.
  b.library.registry.add<framecount>("framecount");
  // One scene for each Arg of BM_ScreenLabels, plus the empty "labels0" its memory is measured
  // against. A new Arg needs its count here too.
  for (int count : {0, 100, 400, 1600, 6400})
    b.library.scenes.addScene("labels" + std::to_string(count), labelScene(count), "screen labels scene");
  desktop::WindowOptions wo;
  wo.size = {1280, 720};
  wo.vsync = false;
  std::string error;
  if (!b.window.open(wo, error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  desktop::GameOptions go;
  go.memoryStore = true;
  go.audio = false;
  b.game = std::make_unique<desktop::Game>(b.window, b.library.scenes, go);
  if (!b.game->init(error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  b.game->loadScene("bench");
  b.game->step(1.0f / 60.0f);
  glFinish();
  b.launchMs = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
  std::printf("launch to first frame: %.1f ms (%s, %s)\n", b.launchMs, b.window.driver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  bench = &b;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  b.game->shutdown();
  return 0;
}
