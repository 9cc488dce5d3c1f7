// An hour of the game's own play scene flown by the autopilot, headless, as
// velora-sim --summary runs it: the real scene and its runs one after another
// (each ending and reloading through the final screen), a real SQLite store,
// the debug log neither kept nor echoed, 60 frames a second of game time.
// Prints the frame rate, the frame times, the autopilot's share of them and
// the memory; not a Google Benchmark run, since the hour is one measurement.
// Run it on one core: taskset -c 0 build/bench/play_bench
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/autopilot.h"
#include "components.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/sqlite_store.h"
#include "state/fields.h"

using namespace velora;
using Clock = std::chrono::steady_clock;

namespace {

long peakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

} // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
  ComponentRegistry registry;
  registerGameComponents(registry);
  SceneLibrary scenes(registry);
  scenes.loadGameAssets(VELORA_ASSETS_DIR);

  std::string dir = (std::filesystem::temp_directory_path() / "velora-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  HeadlessServices services;
  services.log.keepLines(false);
  services.audio.keepPlays = false;
  Random random(1);
  auto prefs = SqlitePrefStore::open(storePath(dir), {});
  Engine engine(EngineDescription{.scenes = scenes, .services = services.wire(*prefs, random)});
  engine.loadScene("Game");
  autopilot::Autopilot pilot;

  constexpr float kFrame = 1.0f / 60.0f;
  const int frames = minutes * 60 * 60;
  std::vector<double> frameUs(static_cast<std::size_t>(frames));
  double pilotUs = 0;
  int runs = 0;
  bool wasOn = engine.state().gameonn.gameonn;
  const Clock::time_point begin = Clock::now();
  for (int f = 0; f < frames; ++f) {
    const Clock::time_point t0 = Clock::now();
    InputState input;
    pilot.drive(engine, input);
    const Clock::time_point t1 = Clock::now();
    engine.frame(kFrame, input);
    const Clock::time_point t2 = Clock::now();
    pilotUs += micros(t1 - t0);
    frameUs[static_cast<std::size_t>(f)] = micros(t2 - t0);
    if (wasOn && !engine.state().gameonn.gameonn) ++runs;
    wasOn = engine.state().gameonn.gameonn;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  std::vector<double> sorted = frameUs;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double us : frameUs) total += us;

  std::printf("play scene with the autopilot, headless: %d frames (%d min of game time), %d runs ended\n",
              frames, minutes, runs);
  std::printf("%.2f s: %.0f frames per second (%.0fx real time); an hour of play takes %.1f s\n", seconds,
              frames / seconds, frames * kFrame / seconds, seconds * 60.0 / minutes);
  std::printf("frame: median %.1f us, 99th percentile %.1f us, worst %.1f us; the autopilot %.1f us a frame "
              "(%.0f%%)\n",
              sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), pilotUs / frames,
              100.0 * pilotUs / total);
  std::printf("peak resident memory %ld KiB; %zu live objects at the end\n", peakResidentKiB(),
              engine.world().objects().size());
  prefs->close();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
