#include "web/game.h"

#include <iostream>

#include <emscripten/emscripten.h>

#include "desktop/synth.h"
#include "web/idb_backend.h"

namespace velora::web {

namespace {

const char* kHelp = "CONTROLS\n"
                    "Tilt, or touch the left or right half: steer\n"
                    "Tap: press buttons    Arrows: steer and choose\n"
                    "Escape or pad B: pause / back    Space or pad A: remote button\n"
                    "A / D or left stick: tilt    Right drag: look around (headset)\n"
                    "F1: this help";

EM_JS(void, showCursor, (int shown), {
  var c = document.querySelector("#canvas");
  if (c) c.style.cursor = shown ? "" : "none";
});

// The screen stays awake while asked (the Screen Wake Lock API, where there is
// one); the browser drops the lock when the page is hidden, so it is asked
// again when the page shows.
EM_JS(void, keepAwake, (int awake), {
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
    : page_(page), options_(options), random_(options.seed) {
  log_.setSink([](const std::string& line) { std::cerr << "log: " << line << "\n"; });
  prefs_ = std::make_unique<PrefStore>(std::make_unique<IndexedDbBackend>(),
                                               [this](const std::string& m) { log_.write(m); });
  if (options.audio) audio_ = std::make_unique<WebAudio>(mixer_);
  engine_ = std::make_unique<Engine>(
      scenes, Services{prefs_.get(), &mixer_, &ads_, &ads_, &ping_, &log_, &random_, nullptr,
                       [](const std::string& m) { std::cerr << "velora: " + m + "\n"; }});
}

WebGame::~WebGame() { engine_.reset(); }

bool WebGame::init(std::string& error) { return renderer_.init(error); }

bool WebGame::stereo() const { return options_.stereo || engine_->sceneName() == "vr"; }

void WebGame::save() {
  if (!prefs_->save()) std::cerr << "velora: the preferences could not be saved\n";
}

void WebGame::visibilityChanged(bool hidden) {
  engine_->applicationPause();
  input_.releaseAll();
  if (hidden) save();
  if (!hidden && awake_) keepAwake(1);
}

// A full-screen ad takes the input: only its close button and Escape.
void WebGame::passToAd(const InputState& in) {
  const bool escape = in.keys[static_cast<std::size_t>(Key::Escape)];
  if (in.pointerHeld && !adPointer_) ads_.press(in.pointer, page_.drawable());
  if (escape && !adEscape_) ads_.close();
  adPointer_ = in.pointerHeld;
  adEscape_ = escape;
}

void WebGame::applySettings() {
  const GlobalSettings& g = engine_->settings();
  if (g.cursorVisible != cursorShown_) {
    cursorShown_ = g.cursorVisible;
    showCursor(cursorShown_);
  }
  if (g.sleepNever != awake_) {
    awake_ = g.sleepNever;
    keepAwake(awake_);
  }
}

void WebGame::drawHelp(glm::ivec2 size) {
  const float h = static_cast<float>(size.y) * 0.035f;
  const glm::vec2 box = renderer_.measureText(kHelp, h);
  const glm::vec2 c = glm::vec2(size) * 0.5f;
  renderer_.overlayRect(c - box * 0.5f - h, c + box * 0.5f + h, glm::vec4(0.0f, 0.0f, 0.05f, 0.8f));
  renderer_.overlayText(kHelp, c, h, glm::vec4(1.0f));
}

void WebGame::step(float dt) {
  // The sounds are made after the first frame is on screen.
  if (engine_->frameCount() == 1 && !synthesised_) {
    mixer_.setBank(desktop::synthesiseClips());
    synthesised_ = true;
  }
  page_.resize(dt);
  const glm::ivec2 size = page_.drawable();
  input_.setSizes(page_.cssSize(), size);
  if (input_.takeHelpToggle()) help_ = !help_;

  const bool wasFull = ads_.fullScreen();
  ads_.advance(dt);
  InputState in;
  input_.update(in, dt);
  if (ads_.fullScreen()) {
    if (!wasFull) adPointer_ = adEscape_ = true; // what is held now belongs to the game
    passToAd(in);
    InputState idle;
    idle.screen = in.screen;
    engine_->wantedInput = idle;
  } else {
    engine_->wantedInput = in;
  }

  engine_->frame(dt);
  applySettings();

  renderer_.drawScene(*engine_, size, stereo());
  ads_.draw(renderer_, size);
  if (help_) drawHelp(size);
  renderer_.flushOverlay(size);
  page_.frameDrawn();
}

} // namespace velora::web
