// velora in the browser: the page (index.html) loads this program once the
// player's stored preferences have been read. Options come from the page's
// address, as the desktop takes them from its command line:
//   ?scene=NAME   the scene to start in (default: the first of the build order)
//   &seed=N       the random source's seed (default: a fresh one)
//   &stereo=1     side by side for a headset in every scene
//   &mute=1       no sound
//   &daily=1      start in the daily run (the day's course for every player)
//   &date=YYYY-MM-DD  the day the daily run flies (default: today, UTC)
//   &board=URL    the daily board to submit to (default: none; nothing is sent)
//   &name=NAME    the player's name on the board (default: the one kept with the key)
//   &debug=1      the game's debug log on the browser's console
//   &autopilot=1  the autopilot plays (from the play scene unless ?scene names another)
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "board/names.h"
#include "client/game_scenes.h"
#include "platform/json_read.h"
#include "sim/daily.h"
#include "web/game.h"
#include "web/page.h"
#include "web/probe.h"

namespace {

using namespace velora;

// Where the page's data file puts the game's scenes and resources.
constexpr const char* kAssets = "/assets";

struct App {
  client::GameScenes library;
  web::Page page;
  std::unique_ptr<web::WebGame> game;
  double last = 0.0;
  bool stopped = false;
};
App* app = nullptr; // lives as long as the page

EM_JS(char*, pageOption, (const char* name), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (v == null) return 0;
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

std::string option(const char* name) {
  char* v = pageOption(name);
  if (!v) return {};
  std::string s(v);
  std::free(v);
  return s;
}

// Shows a message in place of the game (the page's own status line).
EM_JS(void, showMessage, (const char* text), {
  if (Module.veloraMessage) Module.veloraMessage(UTF8ToString(text));
});

void fail(const std::string& message) {
  std::cerr << "velora: " << message << "\n";
  showMessage(message.c_str());
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (app->game && !app->stopped) app->game->visibilityChanged(e->hidden);
  return false;
}

const char* onLeave(int, const void*, void*) {
  if (app->game) app->game->save();
  return nullptr; // no question to the player
}

void frame() {
  // While the page's WebGL context is lost nothing can be drawn: the game
  // waits where it is until the browser gives it back.
  if (app->page.contextLost()) {
    app->last = 0.0;
    return;
  }
  const double now = emscripten_get_now();
  // Real time, capped as on the desktop: a page in the background gets no
  // frames, and its first frame back must not jump.
  const float dt =
      app->last == 0.0 ? 1.0f / 60.0f : static_cast<float>(std::min(0.1, (now - app->last) / 1000.0));
  app->last = now;
  std::string failed;
  try {
    app->game->step(dt);
    if (app->game->failed()) failed = app->game->client().failure();
  } catch (const std::exception& e) {
    failed = std::string("the game stopped: ") + e.what();
  }
  if (!failed.empty() || app->game->quitRequested()) {
    app->game->save();
    app->stopped = true;
    emscripten_cancel_main_loop();
    if (failed.empty())
      showMessage("Velora has quit. Reload the page to play again.");
    else
      fail(failed);
  }
}

} // namespace

// For the browser tests (web/probe.h).
extern "C" EMSCRIPTEN_KEEPALIVE const char* velora_probe(const char* what) {
  static std::string out;
  if (!app || !app->game) return "{}";
  out = web::probe(app->game->engine(), app->page, app->game->ads().fullScreen(), what ? what : "");
  return out.c_str();
}

// For the browser tests: the last daily flight, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velora_daily() {
  static std::string out;
  if (!app || !app->game) return "{}";
  const DailyFlightOutcome& o = app->game->client().daily().last();
  static const char* const endings[] = {"none", "flying", "flown", "restarted", "left"};
  out = Json{{"number", o.number},      {"ending", endings[static_cast<int>(o.ending)]},
             {"date", o.date},          {"score", o.score},
             {"distance", o.distance},  {"coins", o.coins},
             {"recording", o.recording}}
            .dump();
  return out.c_str();
}

// For the page: saves (the page is going away).
extern "C" EMSCRIPTEN_KEEPALIVE void velora_save() {
  if (app && app->game) app->game->save();
}

// For the page (tab_lock.js): another tab takes the game over. Stops the
// frames and saves; gives how many changes storage has not confirmed yet.
extern "C" EMSCRIPTEN_KEEPALIVE int velora_hand_over() {
  if (!app || !app->game) return 0;
  if (!app->stopped) emscripten_cancel_main_loop();
  app->stopped = true;
  app->game->save();
  return static_cast<int>(app->game->engine().prefs().unsaved());
}

// For the browser tests: what a read of a preference key gives now.
extern "C" EMSCRIPTEN_KEEPALIVE float velora_pref(const char* key) {
  return app && app->game ? app->game->engine().prefs().get(key) : 0.0f;
}

int main() {
  app = new App;
  try {
    app->library.scenes.loadGameAssets(kAssets);
  } catch (const SceneError& e) {
    fail(e.what());
    return 1;
  }
  const bool autopilot = option("autopilot") == "1";
  std::string start = option("daily") == "1" ? "daily" : option("scene");
  if (start.empty() && autopilot) start = app->library.scenes.autopilotStart();
  if (start.empty() && !app->library.scenes.build.empty()) start = app->library.scenes.build.front();
  if (!app->library.scenes.scene(start)) {
    fail("no scene named \"" + start + "\"");
    return 1;
  }
  web::WebOptions o;
  const std::string seed = option("seed");
  unsigned long long n = 0;
  const auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), n);
  o.seed = !seed.empty() && ec == std::errc() && end == seed.data() + seed.size() && n <= 4294967295ULL
               ? static_cast<std::uint32_t>(n)
               : static_cast<std::uint32_t>(std::random_device{}());
  o.stereo = option("stereo") == "1";
  o.audio = option("mute") != "1";
  o.debugLog = option("debug") == "1";
  o.autopilot = autopilot;
  o.date = option("date");
  if (!o.date.empty() && !sim::parseDate(o.date)) {
    fail("date: expected a day YYYY-MM-DD, not \"" + o.date + "\"");
    return 1;
  }
  o.board = option("board");
  if (!o.board.empty() && !o.board.starts_with("http://") && !o.board.starts_with("https://")) {
    fail("board: expected an address http://HOST:PORT, not \"" + o.board + "\"");
    return 1;
  }
  o.name = option("name");
  if (!o.name.empty() && !board::nameProblem(o.name).empty()) {
    fail("name: " + board::nameProblem(o.name));
    return 1;
  }

  std::string error;
  if (!app->page.open(error)) {
    fail(error);
    return 1;
  }
  app->game = std::make_unique<web::WebGame>(app->page, app->library.scenes, o);
  if (!app->game->init(error)) {
    fail(error);
    return 1;
  }
  app->game->loadScene(start);
  emscripten_set_visibilitychange_callback(nullptr, false, onVisibility);
  emscripten_set_beforeunload_callback(nullptr, onLeave);
  // One frame per display refresh; main's stack is given up here.
  emscripten_set_main_loop(frame, 0, true);
  return 0;
}
