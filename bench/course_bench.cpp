// Ten minutes of the play scene's course at 60 frames per second, headless:
// both spawners, the cube spawner and the path trail, with the lifetimes and
// the pass trigger removing what the jet has passed. Nothing is pooled, so
// this is what the object churn costs. Prints the figures; not a Google
// Benchmark run, since the ten minutes are one measurement.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "components.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "state/fields.h"

using namespace velora;
using Clock = std::chrono::steady_clock;

namespace {

// Carries the jet as the vehicle does: 50 units per second along its own z in
// every physics step of the run, and keeps the run alive whatever it hits.
struct benchflyer : Component {
  void start() override { state().gameonn.gamerun = true; }
  void fixedUpdate() override {
    state().playlife.playlife = 100;
    self().translate({0, 0, state().Player.player_speed * deltaTime()});
  }
};

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main() {
  ComponentRegistry registry;
  registerGameComponents(registry);
  registry.add<benchflyer>("benchflyer");
  SceneLibrary scenes(registry);
  scenes.loadGameAssets(VELORA_ASSETS_DIR);

  // The game's own play scene with the flyer on the jet, and without the end
  // of the run: a hit that takes all the energy does not stop the course.
  std::ifstream in(std::string(VELORA_ASSETS_DIR) + "/scenes/Game.json");
  Json game = Json::parse(in);
  for (Json& o : game["objects"]) {
    if (o["name"] == "player") o["components"].push_back({{"type", "benchflyer"}});
    if (o["name"] == "run") o.erase("components");
  }
  scenes.addScene("Course", game, "Game.json");

  MemoryStorage storage;
  MemoryPrefStore prefs(storage);
  HeadlessServices services;
  services.log.keepLines(false); // as in the game: lines go to the sink only
  Random random(7);
  Engine engine(EngineDescription{.scenes = scenes, .services = services.wire(prefs, random)});
  engine.loadScene("Course");

  constexpr float kFrame = 1.0f / 60.0f;
  constexpr int kFrames = 10 * 60 * 60;
  constexpr int kMinute = 60 * 60;
  std::vector<double> frameUs(kFrames);
  std::vector<std::size_t> live(kFrames);
  long rssAtMinute = 0, rssMax = 0;

  const Clock::time_point begin = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    const Clock::time_point t0 = Clock::now();
    engine.frame(kFrame);
    frameUs[f] = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    live[f] = engine.world().objects().size();
    if ((f + 1) % kMinute == 0) {
      const long rss = residentKiB();
      if (f + 1 == kMinute) rssAtMinute = rss;
      rssMax = std::max(rssMax, rss);
      std::printf("minute %2d: %5zu live objects, %6ld KiB resident, jet at z %.0f\n", (f + 1) / kMinute,
                  live[f], rss, static_cast<double>(engine.find("player").position().z));
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();

  const std::size_t peak = *std::max_element(live.begin(), live.end());
  double atPeak = 0, worstAfterStart = 0;
  int peakFrames = 0, worstFrame = 0;
  for (int f = 0; f < kFrames; ++f) {
    if (live[f] == peak) {
      atPeak += frameUs[f];
      ++peakFrames;
    }
    if (f >= 60 && frameUs[f] > worstAfterStart) {
      worstAfterStart = frameUs[f];
      worstFrame = f;
    }
  }
  double total = 0;
  for (double us : frameUs) total += us;
  std::vector<double> sorted = frameUs;
  std::sort(sorted.begin(), sorted.end());

  std::printf("frames: %d (10 min of game time) in %.3f s: %.0f frames per second, %.0fx real time\n",
              kFrames, seconds, kFrames / seconds, kFrames * kFrame / seconds);
  std::printf("peak live objects: %zu; mean frame at the peak: %.1f us over %d frames\n", peak,
              atPeak / peakFrames, peakFrames);
  std::printf("mean frame: %.2f us\n", total / kFrames);
  std::printf("frame time: median %.1f us, 99th percentile %.1f us, worst after the first second %.1f us "
              "(frame %d, %zu live objects)\n",
              sorted[kFrames / 2], sorted[kFrames * 99 / 100], worstAfterStart, worstFrame, live[worstFrame]);
  std::printf("resident memory: %ld KiB after the first minute, %ld KiB at most later (%+ld KiB)\n",
              rssAtMinute, rssMax, rssMax - rssAtMinute);
  std::printf("energy kept at %g; wallet %g; coins %g\n",
              static_cast<double>(engine.state().playlife.playlife), static_cast<double>(prefs.get("coinsA")),
              static_cast<double>(engine.state().score.coins));
  return 0;
}
