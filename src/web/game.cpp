#include "web/game.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include <emscripten/emscripten.h>

#include "sound/synth.h"
#include "web/idb_backend.h"
#include "web/options_store.h"

namespace velora::web {

namespace {

EM_JS(void, setCursor, (int shown), {
  var c = document.querySelector("#canvas");
  if (c) c.style.cursor = shown ? "" : "none";
});

// The screen stays awake while asked (the Screen Wake Lock API, where there is
// one); the browser drops the lock when the page is hidden, so the client asks
// again when the page shows.
EM_JS(void, setWakeLock, (int awake), {
  if (!awake) {
    if (Module.veloraWakeLock) Module.veloraWakeLock.release();
    Module.veloraWakeLock = null;
    return;
  }
  if (!navigator.wakeLock || Module.veloraWakeLock) return;
  navigator.wakeLock.request("screen").then(
      function(lock) { Module.veloraWakeLock = lock; }, function(){});
});

} // namespace

WebGame::WebGame(Page& page, const SceneLibrary& scenes, const WebOptions& options)
    : page_(page), board_(options.board, options.name) {
  client::ClientServices services;
  services.openStore = [](const Diagnostics& report) -> std::unique_ptr<PrefStore> {
    return std::make_unique<PrefStore>(std::make_unique<IndexedDbBackend>(), report);
  };
  services.echo = &ping_;
  services.board = &board_;
  client::ClientOptions co;
  co.seed = options.seed;
  co.stereo = options.stereo;
  co.autopilot = options.autopilot;
  co.daily.date = options.date; // the recordings go to a temporary file, read back
  co.options = loadPlayerOptions();
  // The course writes lines every frame: on the console only when asked.
  if (options.debugLog) co.log = [](const std::string& line) { std::cerr << "log: " << line << "\n"; };
  startClient(scenes, std::move(services), co);
  if (options.audio) audio_ = std::make_unique<WebAudio>(mixer());
  listeners_ = std::make_unique<Listeners>(client());
}

WebGame::~WebGame() {
  listeners_.reset();
  audio_.reset();
  stopClient();
}

void WebGame::showCursor(bool shown) { setCursor(shown); }
void WebGame::keepOptions(const PlayerOptions& options) { keepPlayerOptions(options); }
void WebGame::keepAwake(bool awake) { setWakeLock(awake); }

void WebGame::step(float dt) {
  // The sounds are made after the first frame is on screen.
  if (engine().frameCount() == 1 && !synthesised_) {
    mixer().setBank(sound::synthesiseClips());
    synthesised_ = true;
  }
  if (page_.takeRestored()) {
    renderer().forgetContext();
    std::string error;
    if (!renderer().init(error)) throw std::runtime_error("the graphics did not come back: " + error);
  }
  page_.resize(dt);
  client().frame(dt, [this] { listeners_->pollPads(); });
  page_.frameDrawn();
}

} // namespace velora::web
