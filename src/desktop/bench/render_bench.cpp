// Render benchmark: 2,000 boxes (a tenth of them spinning, a twentieth
// transparent) and 200 text labels at 1280x720, drawn through the desktop
// renderer on whatever OpenGL the machine has (Mesa's llvmpipe in CI).
// Prints the launch-to-first-frame time, then frame times (a frame is the
// engine's step plus drawing, finished on the GPU).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "client/game_scenes.h"
#include "desktop/game.h"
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
    const float x = static_cast<float>(i % 50) * 2.0f - 49.0f, z = static_cast<float>(i / 50) * 3.0f;
    Json box = {{"name", "box"},
                {"position", {x, (i % 7) * 0.5, z}},
                {"renderer",
                 {{"mesh", "box"},
                  {"color", {(i % 5) / 4.0, (i % 3) / 2.0, 1.0 - (i % 4) / 3.0, i % 20 == 0 ? 0.5 : 1.0}}}}};
    if (i % 10 == 0) box["animator"] = {{"clips", {{{"name", "spin"}, {"rotate", {0, 90, 0}}}}}};
    objects.push_back(box);
  }
  for (int i = 0; i < 200; ++i)
    objects.push_back({{"name", "label"},
                       {"position", {(i % 20) * 5.0 - 47.5, 3, (i / 20) * 12.0}},
                       {"text", "Label " + std::to_string(i)}});
  return {{"objects", objects}};
}

struct Bench {
  client::GameScenes library;
  desktop::Window window;
  std::unique_ptr<desktop::Game> game;
  double launchMs = 0;
};

Bench* bench = nullptr;

void BM_Frame(benchmark::State& state) {
  for (auto _ : state) {
    bench->game->step(1.0f / 60.0f);
    glFinish();
  }
  const render::RenderStats& s = bench->game->renderer().stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["glyphs"] = s.glyphs;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  render::preloadDefaultFont();
  Bench b;
  b.library.scenes.addScene("bench", benchScene(), "render bench scene");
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
