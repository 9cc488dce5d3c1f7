// velora: the desktop game. Exit status: 0 done, 1 a failure (no display,
// no OpenGL, a file that cannot be written), 2 a usage error.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string_view>

#include "cli/command_line.h"
#include "client/game_scenes.h"
#include "desktop/game.h"
#include "desktop/instance_lock.h"
#include "desktop/play.h"
#include "desktop/player_settings.h"
#include "desktop/replay.h"
#include "desktop/showcase.h"
#include "platform/assets.h"
#include "platform/format.h"
#include "platform/safe_files.h"
#include "platform/settings.h"
#include "platform/sqlite_store.h"
#include "platform/text_file.h"
#include "render/text.h"
#include "sim/daily.h"
#include "sim/recording.h"

namespace {

using velora::parseWhole;

using Clock = std::chrono::steady_clock;

// The game's screen of the daily run, which asks for the day's flight.
constexpr const char* kDailyScreen = "daily";

// The command line as parsed. Defaults stand for options not given: the parser takes --frames from
// 1 and --seed from 0, so 0 frames and seed -1 cannot be a player's choice.
struct Options {
  bool windowed = false, fullscreen = false;
  std::string dataDir, scene, screenshot, controllerDb, assetsDir, record, replay;
  long long frames = 0;
  long long seed = -1;
  glm::ivec2 size{1280, 720};
  // size already holds a usable default, so this tells a typed size from that default. Without it
  // the window size saved in the settings could not take its turn.
  bool sizeGiven = false;
  bool touchFromMouse = false, stereo = false, mute = false, debugAds = false, noVsync = false;
  bool autopilot = false, verbose = false;
  bool daily = false;
  std::string date, board;
};

// How to see the game without a display, in the commands this install has.
std::string noDisplay(const std::string& assets) {
  const std::string demo = assets + "/demo/demo_run.json";
  const bool built = velora::inBuildTree();
  const std::string sim =
      built ? "velora-sim"
            : (std::filesystem::path(velora::programPath()).parent_path() / "velora-sim").string();
  std::string text =
      "velora: to watch the autopilot fly a run without a display: " + sim + " --summary " + demo;
  if (built) text += " (or scripts/play.sh in the source tree)";
  return text + "\nvelora: to draw offscreen and exit: --screenshot FILE [--frames N], or --frames N\n";
}

// The data directory named on the command line (or by VELORA_DATA_DIR) must
// be one, or become one: "" when it is, else why not.
std::string unusableDataDir(const std::string& given) {
  // The command line wins over the variable. With neither, the default directory applies and there
  // is nothing to check here.
  const char* env = std::getenv("VELORA_DATA_DIR");
  const std::string dir = !given.empty() ? given : env ? env : "";
  if (dir.empty()) return "";
  const std::string name = !given.empty() ? "--data-dir" : "VELORA_DATA_DIR";
  std::error_code ec;
  // Something other than a directory by that name is refused before any try to create one. The
  // error_code overloads keep a failed lookup from throwing: such a path counts as absent and
  // falls through to the creation, whose message then gives the reason.
  if (std::filesystem::is_directory(dir, ec)) return "";
  if (std::filesystem::exists(dir, ec)) return name + ": " + dir + ": not a directory";
  ec = velora::makePrivateDirectories(dir);
  if (ec) return name + ": " + dir + ": cannot create the directory (" + ec.message() + ")";
  return "";
}

// Empty when there is no state directory, which leaves the debug log without a file.
std::string debugLogFile() {
  const std::filesystem::path dir = velora::stateDir();
  return dir.empty() ? std::string() : (dir / velora::desktop::kDebugLogFile).string();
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
  // --screenshot alone makes a counted replay too. Unlike in run(), the frame count is handed on
  // as given, so it is still 0 then.
  const bool counted = o.frames > 0 || !o.screenshot.empty();
  desktop::Window window;
  desktop::WindowOptions wo;
  wo.size = o.size;
  // A replay reads no player's settings, so its window follows the command line alone.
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
  // A replay on the offscreen driver has nobody watching and is not paced either. The driver is
  // asked for after open(), which is when the window has one.
  ro.paced = !counted && std::string(window.driver()) != "offscreen";
  ro.frames = o.frames;
  ro.screenshot = o.screenshot;
  ro.verbose = o.verbose;
  ro.logFile = debugLogFile();
  return desktop::Replay(window, ro).play(o.replay, library.registry, assetsDir);
}

// Sets the game up in an order that matters: the scenes and the start first, so that a wrong name
// fails before a window opens, then the settings, the data directory's lock, the window and the
// game. Locals go in reverse order, so the game, which holds a reference to the window, is
// destroyed before it, and the lock is let go after both.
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
  // Runs before the start is chosen and looked up, so that what it adds can be named with --scene
  // or serve as the fallback.
  desktop::addShowcase(scenes);
  // The first of these that applies is the start: the daily screen, --scene, the autopilot's
  // marked scene, the front of the build order, the showcase. With --daily --autopilot it is the
  // daily screen, because start is no longer empty when the autopilot's turn comes.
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
  // Stays empty for a counted run, or when there is no configuration directory. The game then
  // keeps the player's changes nowhere, so a counted run leaves the settings file alone.
  std::string settingsFile;
  if (!counted && !configDir().empty()) {
    settingsFile = (configDir() / desktop::kPlayerSettingsFile).string();
    std::vector<std::string> problems;
    settings = desktop::readPlayerSettings(settingsFile, problems);
    // A bad line is not fatal: it is reported and the game starts with the settings that could be
    // read.
    for (const std::string& p : problems) std::cerr << "velora: " << p << "\n";
  }
  // One game per data directory, before the window opens and the store is read.
  desktop::InstanceLock lock;
  // Resolved once and given to both the lock and the game, so that the directory locked is the one
  // the game uses.
  const std::string dataDir = defaultDataDir(o.dataDir);
  std::string error, note;
  if (!lock.take(dataDir, error, note)) {
    std::cerr << "velora: " << error << "\n";
    return 1;
  }
  // A note comes with a true result: the game goes on without the lock, and the player is told.
  if (!note.empty()) std::cerr << "velora: " << note << "\n";
  desktop::Window window;
  desktop::WindowOptions wo;
  // A counted run without --size gets 1280x720, however the player left the window.
  wo.size = o.sizeGiven || counted ? o.size : settings.windowSize;
  // --windowed only cancels the full screen of the settings. It never meets --fullscreen here, as
  // main() refuses the two together.
  wo.fullscreen = o.fullscreen || (settings.options.fullscreen && !o.windowed);
  wo.vsync = !o.noVsync && !counted;
  wo.offscreen = counted;
  if (!window.open(wo, error)) {
    std::cerr << "velora: " << error << "\n";
    if (window.offscreenOnly()) std::cerr << noDisplay(assetsDir);
    return 1;
  }

  desktop::GameOptions go;
  go.dataDir = dataDir;
  // --seed accepts 0 to 4294967295, which fits 32 bits, so the cast loses nothing. -1 means none
  // was given and draws a fresh seed.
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
  go.verbose = o.verbose;
  go.logFile = debugLogFile();
  go.board = o.board.empty() ? settings.board : o.board;
  go.daily.date = o.date;
  // With --daily, --record is where the flights' recordings go.
  if (o.daily) go.daily.recordFile = o.record;
  desktop::Game game(window, scenes, go);
  if (!game.init(error)) {
    std::cerr << "velora: " << error << "\n";
    return 1;
  }
  game.loadScene(start);
  // Recording has to begin here, after the load above and before play() makes the first step, or
  // the file would miss the start of the run.
  if (!o.record.empty() && !o.daily && !game.record(o.record, error)) {
    std::cerr << "velora: --record: " << error << "\n";
    return 1;
  }

  desktop::PlayOptions po;
  // --screenshot alone leaves o.frames at 0, which play() would take as real time without end, so
  // it is raised to 1. --frames 90 stays 90, and an uncounted game passes 0.
  po.frames = counted ? std::max(o.frames, 1LL) : 0;
  po.screenshot = o.screenshot;
  po.launched = launched;
  return desktop::play(game, window, po);
}

velora::cli::Program program() {
  velora::cli::Program p;
  p.name = "velora";
  p.version = VELORA_VERSION;
  p.usage = {"velora [OPTION]...",
             "velora --replay FILE [--frames N] [--screenshot FILE] [--size WxH] [--mute] [--stereo]"};
  p.about = "Velora, a 3D arcade endless flyer: steer a jet down an endless course by rolling it. Without an "
            "option the game opens a window on its first scene.";
  p.epilogue = "F1 in the game shows the controls and the keys in force. The player's settings: "
               "$XDG_CONFIG_HOME/velora/desktop.ini. The debug log: $XDG_STATE_HOME/velora/debug.log "
               "(standard error with --verbose).\n"
               "Exit status: 0 done, 1 a failure (no display, a file that cannot be read or written), "
               "2 a usage error.";
  return p;
}

} // namespace

// Fills Options from the command line, refuses combinations that contradict each other, tests the
// files and directories named, and only then calls run(). A mistake in the options is thus
// reported before a window opens or a lock is taken.
int main(int argc, char** argv) {
  // Taken before anything else, so that the first-frame time printed under VELORA_TIMING covers
  // the whole start.
  const Clock::time_point launched = Clock::now();
  velora::render::preloadDefaultFont();
  Options o;
  velora::cli::CommandLine line(program());
  line.flag("--windowed", o.windowed,
            "play in a window (the default, unless the player's settings say full screen)");
  line.flag("--fullscreen", o.fullscreen, "play full screen (F11 or Alt+Enter toggles)");
  line.text("--scene", o.scene, "NAME", "a scene's name",
            "start in this scene (default: the first of the build order)");
  line.whole("--seed", o.seed, 0, 4294967295LL, "the seed of the random source (default: a fresh one)");
  line.text("--data-dir", o.dataDir, "DIR", "a directory",
            "where the preferences live (default: $VELORA_DATA_DIR, else $XDG_DATA_HOME/velora)");
  line.text("--assets-dir", o.assetsDir, "DIR", "a directory",
            "where the game's scenes are (default: $VELORA_ASSETS_DIR, else beside the program)");
  line.whole("--frames", o.frames, 1, 1000000,
             "run N frames of 1/60 s as fast as they come, then exit (offscreen without a display)");
  line.text("--screenshot", o.screenshot, "FILE", "a file", "after the frames (default 1), write this PNG");
  // The callback's one assignment does two jobs: parseSize()'s answer goes back to the parser as
  // the verdict on the value, and sizeGiven records that a size was accepted.
  line.option("--size", "WxH", "WIDTHxHEIGHT, each 16 to 16384, e.g. 1280x720",
              "the window's size in pixels (default: as the player left it, else 1280x720)",
              [&o](const std::string& v) { return o.sizeGiven = velora::parseSize(v, o.size.x, o.size.y); });
  line.text("--record", o.record, "FILE", "a file",
            "when the game ends, write the run to this scenario file");
  line.text("--replay", o.replay, "FILE", "a file",
            "show this scenario file (a recording) in the window: its inputs, frame times and seed");
  line.flag("--autopilot", o.autopilot,
            "the autopilot plays; it starts in the play scene unless --scene names another");
  line.flag("--daily", o.daily,
            "fly the daily run: the day's course for every player, from the same start; with --record, "
            "its recording goes to that file (else to the data directory's daily/)");
  line.option("--date", "YYYY-MM-DD", "a day YYYY-MM-DD", "the day the daily run flies (default: today, UTC)",
              [&o](const std::string& v) {
                // parseDate() only judges the text; what the game gets is the date as typed, or an
                // empty string without the option.
                o.date = v;
                return velora::sim::parseDate(v).has_value();
              });
  line.option("--board", "URL", "an address http://HOST:PORT",
              "the daily board to submit to (default: the player's settings' board, else none)",
              [&o](const std::string& v) {
                o.board = v;
                return v.starts_with("http://") || v.starts_with("https://");
              });
  line.flag("--mute", o.mute, "open no sound device");
  line.flag("--stereo", o.stereo, "draw side by side for a headset in every scene");
  line.flag("--touch-from-mouse", o.touchFromMouse, "the left mouse button is a touch as well");
  line.text("--controller-db", o.controllerDb, "FILE", "a file",
            "load game controller mappings from this file (gamecontrollerdb.txt)");
  line.flag("--debug-ads", o.debugAds, "F5 banners, F6 interstitial, F7 rewarded video, F8 video ad");
  line.flag("--no-vsync", o.noVsync, "do not wait for the display's refresh");
  line.flag("--verbose", o.verbose, "write the debug log to standard error instead of its file");
  // A status, even 0, ends the program here. Without one the options are filled in and the checks
  // below can rely on them.
  if (const std::optional<int> status = line.parse(argc, argv, std::cout, std::cerr)) return *status;
  if (o.windowed && o.fullscreen)
    return line.usageError("--windowed and --fullscreen exclude each other", std::cerr);
  // The seed is compared with 0 and not tested for being non-zero, so that --seed 0 counts as
  // given.
  if (o.daily && (!o.scene.empty() || o.seed >= 0 || !o.replay.empty()))
    return line.usageError("--daily flies the day's course from its own start: not with --scene, --seed or "
                           "--replay",
                           std::cerr);
  if (!o.record.empty()) {
    // Asked before the game starts, so that a path that cannot take a recording is refused now and
    // not after the run has been flown. An empty answer means no objection.
    if (const std::string why = velora::sim::Recording::refuses(o.record); !why.empty()) {
      std::cerr << "velora: --record: " << why << "\n";
      return 2;
    }
  }
  if (!o.replay.empty() && (!o.record.empty() || !o.scene.empty() || o.seed >= 0))
    return line.usageError("--replay takes the start scene, the seed and the inputs from its file: not with "
                           "--record, --scene or --seed",
                           std::cerr);
  if (!o.controllerDb.empty()) {
    // The text is dropped after this test. Reading it here ends the start with a clear message
    // when the path is wrong; the game gets the path itself in GameOptions.
    std::string text, why;
    if (!velora::readTextFile(o.controllerDb, text, why)) {
      std::cerr << "velora: --controller-db: " << o.controllerDb << ": cannot be read (" << why << ")\n";
      return 1;
    }
  }
  // replay() uses no data directory, so an unusable one does not stop a replay. For a game this
  // must come before run(), which puts its lock file in that directory.
  if (const std::string why = unusableDataDir(o.dataDir); !why.empty() && o.replay.empty()) {
    std::cerr << "velora: " << why << "\n";
    return 1;
  }
  const int code = run(o, launched);
  // run() has returned, so its game and window are already destroyed. Calling this inside run()
  // would shut SDL down while they still use it. It is also reached when run() failed before
  // opening a window, which SDL allows.
  SDL_Quit();
  return code;
}
