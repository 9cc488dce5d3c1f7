// board_fly: flies a daily run headless with the autopilot and records it, as
// `velora --autopilot --daily --record` does, for the board's tests.
//
//   board_fly OUT [--date YYYY-MM-DD] [--hold N] [--tap N] [--controls C]
//
// --hold N keeps the pilot's hands off for N frames first: another run.
// --tap N also holds UpArrow (which steers nothing) on frame 60 + N: the same
// flight, recorded as a run of its own, so that each N is a distinct run.
#include <iostream>
#include <sstream>
#include <string>

#include "autopilot/autopilot.h"
#include "components.h"
#include "platform/assets.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "sim/daily.h"
#include "sim/process.h"
#include "sim/recording.h"

using namespace velora;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: board_fly OUT [--date YYYY-MM-DD] [--hold N] [--tap N] [--controls C]\n";
    return 2;
  }
  const std::string out = argv[1];
  sim::Date date = sim::utcToday();
  int hold = 0, tap = -1;
  sim::DailyChoices choices;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i], value = argv[i + 1];
    if (opt == "--date" && sim::parseDate(value)) {
      date = *sim::parseDate(value);
    } else if (opt == "--hold") {
      hold = std::stoi(value);
    } else if (opt == "--tap") {
      tap = std::stoi(value);
    } else if (opt == "--controls") {
      choices.controls = std::stoi(value);
    } else {
      std::cerr << "board_fly: " << opt << " " << value << ": not understood\n";
      return 2;
    }
  }
  ComponentRegistry registry;
  registerGameComponents(registry);
  std::string assets;
  try {
    assets = findAssets("");
  } catch (const AssetsNotFound& e) {
    std::cerr << "board_fly: " << e.what() << "\n";
    return 2;
  }
  SceneLibrary scenes(registry);
  scenes.loadGameAssets(assets);
  const auto prefs = sim::dailyPrefs(choices);
  Random random(sim::dailySeed(date));
  constexpr float kPeriod = 1.0f / 60.0f;
  std::ostringstream quiet; // the game's debug log
  std::uint64_t physicsSteps = 10'000'000;
  sim::Process proc(scenes, prefs, random, kPeriod, physicsSteps, quiet);
  proc.log.setSink({});
  proc.start();
  proc.engine().loadScene(sim::kDailyScene);

  sim::Recording recording([](const std::string& m) { std::cerr << "board_fly: " << m << "\n"; });
  sim::RecordingStart start;
  start.scene = sim::kDailyScene;
  start.seed = sim::dailySeed(date);
  start.frameTime = start.physicsStep = kPeriod;
  start.prefs = prefs;
  start.dailyDate = sim::formatDate(date);
  try {
    recording.open(out, start);
    autopilot::Autopilot pilot;
    sim::DailyFlight flight;
    for (int frame = 0; frame < 30 * 60 * 60 && !flight.over(proc.engine()); ++frame) {
      InputState in;
      if (frame >= hold) pilot.drive(proc.engine(), in);
      if (tap >= 0 && frame == 60 + tap) in.keys[static_cast<std::size_t>(Key::UpArrow)] = true;
      recording.beforeFrame(proc.engine(), in, kPeriod);
      proc.frame(in, kPeriod);
      recording.afterFrame(proc.engine(), false);
    }
    recording.finish(proc.engine());
  } catch (const sim::RecordingFailed& e) {
    std::cerr << "board_fly: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
