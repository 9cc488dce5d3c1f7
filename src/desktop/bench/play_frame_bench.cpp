// The desktop game on its own play scene at 1280x720, flown by the autopilot
// for a minute of play (runs end and reload as they do), drawn through the
// desktop renderer on whatever OpenGL the machine has (Mesa's llvmpipe here).
// Prints the launch-to-first-frame time (the game's assets, the window, the
// renderer, the first frame finished), then per frame (the engine's step and
// drawing, finished and presented) the wall-clock time, which must stay
// under a display period of 1/60 s to hold 60 frames a second, the CPU time
// of the game's own thread and that of the whole process (the software
// renderer's threads included).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/game_scenes.h"
#include "desktop/game.h"
#include "render/gl.h"
#include "render/text.h"

namespace {

using namespace velora;
using Clock = std::chrono::steady_clock;

double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Spread {
  double median, p99, worst;
};
Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[v.size() * 99 / 100], v.back()};
}

} // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  const int frames = argc > 1 ? std::atoi(argv[1]) : 3600;
  render::preloadDefaultFont();
  client::GameScenes library;
  library.scenes.loadGameAssets(VELORA_ASSETS_DIR);
  desktop::Window window;
  desktop::WindowOptions wo;
  wo.size = {1280, 720};
  wo.vsync = false;
  std::string error;
  if (!window.open(wo, error)) {
    std::fprintf(stderr, "play_frame_bench: %s\n", error.c_str());
    return 1;
  }
  desktop::GameOptions go;
  go.memoryStore = true;
  go.audio = false;
  go.autopilot = true;
  desktop::Game game(window, library.scenes, go);
  if (!game.init(error)) {
    std::fprintf(stderr, "play_frame_bench: %s\n", error.c_str());
    return 1;
  }
  game.log().setSink({});
  game.loadScene("Game");
  constexpr float kFrame = 1.0f / 60.0f;
  game.step(kFrame);
  glFinish();
  const double launchMs = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
  std::printf("launch to first frame: %.1f ms (%s, %s)\n", launchMs, window.driver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  std::vector<double> wall, cpu, own;
  for (int f = 0; f < frames; ++f) {
    const Clock::time_point t0 = Clock::now();
    const double c0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID), g0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    game.step(kFrame);
    glFinish();
    game.present();
    cpu.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0);
    own.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - g0);
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const Spread w = spread(wall), c = spread(cpu), g = spread(own);
  const auto late = std::count_if(wall.begin(), wall.end(), [&](double ms) { return ms > 1000.0 * kFrame; });
  std::printf("%d frames of the play scene at 1280x720 with the autopilot\n", frames);
  std::printf("wall clock: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms; %lld frames over 16.7 ms "
              "(%.2f%%)\n",
              w.median, w.p99, w.worst, static_cast<long long>(late),
              100.0 * static_cast<double>(late) / frames);
  std::printf(
      "CPU time of the game's thread (the engine, the draw lists, OpenGL's front end): median %.2f ms, "
      "99th percentile %.2f ms a frame\n",
      g.median, g.p99);
  std::printf(
      "CPU time of the process (the software renderer's threads too): median %.2f ms, 99th percentile "
      "%.2f ms a frame\n",
      c.median, c.p99);
  const render::RenderStats& s = game.renderer().stats();
  std::printf("last frame: %d draw calls, %d instances, %d triangles of meshes, %d glyphs\n", s.drawCalls,
              s.instances, s.triangles, s.glyphs);
  game.shutdown();
  return 0;
}
