// velora: the desktop game. Exit status: 0 done, 1 a failure (no display,
// no OpenGL, a file that cannot be written), 2 a usage error.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <iostream>
#include <random>
#include <string_view>

#include <CLI/CLI.hpp>

#include "client/game_scenes.h"
#include "desktop/game.h"
#include "desktop/play.h"
#include "desktop/player_settings.h"
#include "desktop/replay.h"
#include "desktop/showcase.h"
#include "platform/assets.h"
#include "platform/format.h"
#include "platform/settings.h"
#include "render/text.h"
#include "sim/daily.h"

namespace {

using velora::parseWhole;

using Clock = std::chrono::steady_clock;

// The game's screen of the daily run, which asks for the day's flight.
constexpr const char* kDailyScreen = "daily";

struct Options {
  bool windowed = false, fullscreen = false;
  std::string dataDir, scene, screenshot, controllerDb, assetsDir, record, replay;
  long long frames = 0;
  long long seed = -1;
  glm::ivec2 size{1280, 720};
  bool sizeGiven = false;
  bool touchFromMouse = false, stereo = false, mute = false, debugAds = false, noVsync = false;
  bool autopilot = false;
  bool daily = false;
  std::string date, board;
};

bool parseSize(const std::string& s, glm::ivec2& out) {
  const std::size_t x = s.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !parseWhole(std::string_view(s).substr(0, x), 16, 16384, w) ||
      !parseWhole(std::string_view(s).substr(x + 1), 16, 16384, h))
    return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

CLI::Option* addWhole(CLI::App& app, const std::string& name, long long& into, long long lo, long long hi,
                      const std::string& help) {
  auto read = [&into, name, lo, hi](const std::string& s) {
    if (!parseWhole(s, lo, hi, into))
      throw CLI::ValidationError(name, "expected a whole number from " + std::to_string(lo) + " to " +
                                           std::to_string(hi) + ", not \"" + s + "\"");
  };
  return app.add_option_function<std::string>(name, read, help)->type_name("N");
}

// Help and version text: a failed write is a failure, as for any output file.
int flushStdout(int code) {
  std::cout.flush();
  if (std::cout) return code;
  std::cerr << "velora: standard output: cannot be written\n";
  return 1;
}

std::string noDisplay(const std::string& assets) {
  return "velora: to play without a display, run the headless demo: scripts/play.sh, or\n"
         "  velora-sim --summary " +
         assets +
         "/demo/demo_run.json\n"
         "velora: to draw offscreen and exit: --screenshot FILE [--frames N], or --frames N\n";
}

// A replay ends by itself, so it may draw offscreen; on a display it runs in
// real time, a counted one as fast as it can.
int replay(const Options& o) {
  using namespace velora;
  std::string assetsDir;
  try {
    assetsDir = findAssets(o.assetsDir);
  } catch (const AssetsNotFound& e) {
    std::cerr << "velora: " << e.what() << "\n";
    return 1;
  }
  const client::GameScenes library;
  const bool counted = o.frames > 0 || !o.screenshot.empty();
  desktop::Window window;
  desktop::WindowOptions wo;
  wo.size = o.size;
  wo.fullscreen = o.fullscreen && !o.windowed;
  wo.vsync = !o.noVsync && !counted;
  wo.title = "Velora - replay of " + o.replay;
  std::string error;
  if (!window.open(wo, error)) {
    std::cerr << "velora: " << error << "\n";
    return 1;
  }
  desktop::ReplayOptions ro;
  ro.audio = !o.mute;
  ro.stereo = o.stereo;
  ro.paced = !counted && std::string(window.driver()) != "offscreen";
  ro.frames = o.frames;
  ro.screenshot = o.screenshot;
  return desktop::Replay(window, ro).play(o.replay, library.registry, assetsDir);
}

int run(const Options& o, Clock::time_point launched) {
  using namespace velora;
  if (!o.replay.empty()) return replay(o);
  client::GameScenes library;
  SceneLibrary& scenes = library.scenes;
  std::string assetsDir;
  try {
    assetsDir = findAssets(o.assetsDir);
    scenes.loadGameAssets(assetsDir);
  } catch (const AssetsNotFound& e) {
    std::cerr << "velora: " << e.what() << "\n";
    return 1;
  } catch (const SceneError& e) {
    std::cerr << "velora: " << e.what() << "\n";
    return 2;
  }
  desktop::addShowcase(scenes);
  std::string start = o.daily ? kDailyScreen : o.scene;
  if (start.empty() && o.autopilot) {
    start = scenes.autopilotStart();
    if (start.empty()) {
      std::cerr
          << "velora: --autopilot: no scene is marked as the autopilot's start; name one with --scene\n";
      return 2;
    }
  }
  if (start.empty()) start = scenes.build.empty() ? desktop::kShowcaseScene : scenes.build.front();
  if (!scenes.scene(start)) {
    std::cerr << "velora: --scene: no scene named \"" << start << "\"; the scenes are:";
    for (const std::string& n : scenes.sceneNames()) std::cerr << " " << n;
    std::cerr << "\n";
    return 2;
  }

  // A fixed number of frames of fixed length for screenshots and counted runs,
  // so they repeat exactly. Only they may draw offscreen: a game nobody sees
  // would run until killed.
  const bool counted = o.frames > 0 || !o.screenshot.empty();
  // The player's settings; counted runs use none, so that they repeat exactly.
  desktop::PlayerSettings settings;
  std::string settingsFile;
  if (!counted && !configDir().empty()) {
    settingsFile = (configDir() / desktop::kPlayerSettingsFile).string();
    std::vector<std::string> problems;
    settings = desktop::readPlayerSettings(settingsFile, problems);
    for (const std::string& p : problems) std::cerr << "velora: " << p << "\n";
  }
  desktop::Window window;
  desktop::WindowOptions wo;
  wo.size = o.sizeGiven || counted ? o.size : settings.windowSize;
  wo.fullscreen = o.fullscreen || (settings.fullscreen && !o.windowed);
  wo.vsync = !o.noVsync && !counted;
  wo.offscreen = counted;
  std::string error;
  if (!window.open(wo, error)) {
    std::cerr << "velora: " << error << "\n";
    if (window.offscreenOnly()) std::cerr << noDisplay(assetsDir);
    return 1;
  }

  desktop::GameOptions go;
  go.dataDir = o.dataDir;
  go.seed =
      o.seed >= 0 ? static_cast<std::uint32_t>(o.seed) : static_cast<std::uint32_t>(std::random_device{}());
  go.stereo = o.stereo;
  go.touchFromMouse = o.touchFromMouse;
  go.audio = !o.mute;
  go.debugAds = o.debugAds;
  go.controllerDb = o.controllerDb;
  go.settings = settings;
  go.settingsFile = settingsFile;
  go.autopilot = o.autopilot;
  if (!o.board.empty()) go.settings.board = o.board;
  go.daily.date = o.date;
  // With --daily, --record is where the flights' recordings go.
  if (o.daily) go.daily.recordFile = o.record;
  desktop::Game game(window, scenes, go);
  if (!game.init(error)) {
    std::cerr << "velora: " << error << "\n";
    return 1;
  }
  game.loadScene(start);
  if (!o.record.empty() && !o.daily && !game.record(o.record, error)) {
    std::cerr << "velora: --record: " << error << "\n";
    return 1;
  }

  desktop::PlayOptions po;
  po.frames = counted ? std::max(o.frames, 1LL) : 0;
  po.screenshot = o.screenshot;
  po.launched = launched;
  return desktop::play(game, window, po);
}

} // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  velora::render::preloadDefaultFont();
  CLI::App app{"Velora, a 3D arcade endless flyer"};
  Options o;
  app.set_version_flag("--version", std::string("velora ") + VELORA_VERSION);
  app.add_flag("--windowed", o.windowed,
               "Play in a window (the default, unless the player's settings say full screen)");
  app.add_flag("--fullscreen", o.fullscreen, "Play full screen (F11 or Alt+Enter toggles)");
  app.add_option("--data-dir", o.dataDir,
                 "Where the preferences live (default $VELORA_DATA_DIR, else "
                 "$XDG_DATA_HOME/velora)");
  app.add_option("--assets-dir", o.assetsDir,
                 "Where the game's scenes are (default $VELORA_ASSETS_DIR, else ../share/velora "
                 "beside the program)");
  app.add_option("--scene", o.scene, "The scene to start in (default: the first of the build order)");
  addWhole(app, "--seed", o.seed, 0, 4294967295LL,
           "Seed of the random source, 0 to 4294967295 (default: a fresh one)");
  app.add_option("--screenshot", o.screenshot, "Render --frames frames, write this PNG and exit");
  app.add_option("--record", o.record,
                 "Write the run's seed, store and inputs to this scenario file when the game ends")
      ->type_name("FILE");
  app.add_option("--replay", o.replay,
                 "Show a scenario file (a recording) in the window: its inputs, frame times and seed")
      ->type_name("FILE");
  addWhole(app, "--frames", o.frames, 1, 1000000, "Run this many frames of 1/60 s (1 to 1000000), then exit");
  app.add_option_function<std::string>(
         "--size",
         [&o](const std::string& s) {
           o.sizeGiven = true;
           if (!parseSize(s, o.size))
             throw CLI::ValidationError(
                 "--size", "expected WIDTHxHEIGHT, each 16 to 16384, e.g. 1280x720, not \"" + s + "\"");
         },
         "Window size in pixels, WIDTHxHEIGHT (default: the size kept in the player's settings, else "
         "1280x720)")
      ->type_name("WxH");
  app.add_flag("--touch-from-mouse", o.touchFromMouse, "The left mouse button also acts as a touch");
  app.add_flag("--stereo", o.stereo, "Draw side by side for a headset in every scene");
  app.add_flag("--mute", o.mute, "Open no sound device");
  app.add_flag("--debug-ads", o.debugAds, "F5 banners, F6 interstitial, F7 rewarded video, F8 video ad");
  app.add_option("--controller-db", o.controllerDb, "A game controller mapping file (gamecontrollerdb.txt)");
  app.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
  app.add_flag("--daily", o.daily,
               "Fly the daily run: the day's course for every player, from the same start; with "
               "--record, its recording goes to that file (else to the data directory's daily/)");
  app.add_option_function<std::string>(
         "--date",
         [&o](const std::string& s) {
           if (!velora::sim::parseDate(s))
             throw CLI::ValidationError("--date", "expected a day YYYY-MM-DD, not \"" + s + "\"");
           o.date = s;
         },
         "The day the daily run flies (default: today, UTC)")
      ->type_name("YYYY-MM-DD");
  app.add_option_function<std::string>(
         "--board",
         [&o](const std::string& s) {
           if (!s.starts_with("http://") && !s.starts_with("https://"))
             throw CLI::ValidationError("--board", "expected an address http://HOST:PORT, not \"" + s + "\"");
           o.board = s;
         },
         "The daily board to submit to (default: the player's settings' board, else none)")
      ->type_name("URL");
  app.add_flag("--autopilot", o.autopilot,
               "The autopilot plays (the arrow keys and the remote button); starts in the play scene "
               "unless --scene says otherwise");
  app.get_formatter()->column_width(34);
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return std::string("velora: ") + e.what() + "\nvelora: see velora --help\n";
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive here too, with a success code.
    const int code = app.exit(e);
    return code == 0 ? flushStdout(0) : 2;
  }
  if (o.windowed && o.fullscreen) {
    std::cerr << "velora: --windowed and --fullscreen exclude each other\n";
    return 2;
  }
  if (o.daily && (!o.scene.empty() || o.seed >= 0 || !o.replay.empty())) {
    std::cerr << "velora: --daily flies the day's course from its own start: not with --scene, --seed or "
                 "--replay\n";
    return 2;
  }
  if (!o.replay.empty() && (!o.record.empty() || !o.scene.empty() || o.seed >= 0)) {
    std::cerr << "velora: --replay takes the start scene, the seed and the inputs from its file: not with "
                 "--record, --scene or --seed\n";
    return 2;
  }
  const int code = run(o, launched);
  SDL_Quit();
  return code;
}
