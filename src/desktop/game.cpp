#include "desktop/game.h"

#include <cmath>
#include <iostream>

#include "desktop/synth.h"
#include "platform/sqlite_store.h"
#include "state/fields.h"

namespace velora::desktop {

namespace {

void audioCallback(void* user, Uint8* stream, int bytes) {
  static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream),
                                 bytes / static_cast<int>(2 * sizeof(float)));
}

const char* kHelp = "CONTROLS\n"
                    "Arrows: steer and choose    Escape: pause / back\n"
                    "Mouse or touch: press buttons    Space or pad A: remote button\n"
                    "A / D or left stick: tilt    Right drag: look around (headset)\n"
                    "F11 or Alt+Enter: fullscreen    F1: this help";

// One physics step per refresh of the display: what moves in the physics step
// (the jet, and the camera that rides with it) then moves in every frame drawn.
float displayPeriod(const Window& window) {
  constexpr int kDefaultRate = 60;
  SDL_DisplayMode mode{};
  int rate = kDefaultRate;
  if (window.handle() && SDL_GetWindowDisplayMode(window.handle(), &mode) == 0 && mode.refresh_rate >= 30 &&
      mode.refresh_rate <= 240)
    rate = mode.refresh_rate;
  return 1.0f / static_cast<float>(rate);
}

} // namespace

Game::Game(Window& window, const SceneLibrary& scenes, const GameOptions& options)
    : window_(window), options_(options), random_(options.seed),
      input_(InputOptions{options.touchFromMouse}) {
  log_.setSink([](const std::string& line) { std::cerr << "log: " << line << "\n"; });
  log_.keepLines(false); // the course logs every frame; the lines are only echoed
  if (options.memoryStore) {
    prefs_ = std::make_unique<MemoryPrefStore>(memory_);
  } else {
    DebugSink report = [this](const std::string& m) { log_.write(m); };
    prefs_ = SqlitePrefStore::open(storePath(defaultDataDir(options.dataDir, report)), report);
  }
  mixer_ = std::make_unique<Mixer>();
  synth_ = std::thread([m = mixer_.get()] { m->setBank(synthesiseClips()); });
  if (options.audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::cerr << "velora: no sound output (" << SDL_GetError() << "); running silent\n";
    } else {
      SDL_AudioSpec want{}, have{};
      want.freq = kSampleRate;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = 1024;
      want.callback = audioCallback;
      want.userdata = mixer_.get();
      audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (!audioDevice_)
        std::cerr << "velora: no sound output (" << SDL_GetError() << "); running silent\n";
      else
        SDL_PauseAudioDevice(audioDevice_, 0);
    }
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  if (!options.controllerDb.empty() &&
      SDL_GameControllerAddMappingsFromFile(options.controllerDb.c_str()) < 0)
    std::cerr << "velora: " << options.controllerDb << ": " << SDL_GetError() << "\n";

  // Class-level initialisation, once per process, before the first scene.
  state::resetClassFields();
  engine_ = std::make_unique<Engine>(
      scenes, Services{prefs_.get(), mixer_.get(), &ads_, &ads_, &ping_, &log_, &random_});
  engine_->physicsStep = displayPeriod(window_);
}

Game::~Game() {
  synth_.join();
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  engine_.reset();
}

bool Game::init(std::string& error) { return renderer_.init(error); }

bool Game::stereo() const { return options_.stereo || engine_->sceneName() == "vr"; }

void Game::shutdown() {
  if (!prefs_->save()) std::cerr << "velora: the preferences could not be saved\n";
}

void Game::debugAdKey(SDL_Scancode key) {
  switch (key) {
  case SDL_SCANCODE_F5:
    if (ads_.banners().empty()) {
      ads_.showBanner("", AdPosition::Bottom, "defaultBanner");
      ads_.showNativeBanner("", 500, 280, AdPosition::Middle, "defaultNativeBanner");
    } else {
      ads_.removeBanner("defaultBanner");
      ads_.removeNativeBanner("defaultNativeBanner");
    }
    break;
  case SDL_SCANCODE_F6:
    ads_.loadInterstitial("");
    ads_.showInterstitial();
    break;
  case SDL_SCANCODE_F7:
    ads_.loadRewardedVideo("");
    ads_.showRewardedVideo();
    break;
  case SDL_SCANCODE_F8:
    ads_.show();
    break;
  default:
    break;
  }
}

void Game::handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    quit_ = true;
    return;
  }
  // Where SDL runs on a phone or TV box, the application's own background and
  // foreground moves are the application pause too, and the system may end it
  // without a quit event: save first.
  if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) {
    engine_->applicationPause();
    input_.releaseAll();
    return;
  }
  if (e.type == SDL_APP_TERMINATING) {
    shutdown();
    quit_ = true;
    return;
  }
  if (e.type == SDL_WINDOWEVENT) {
    // Losing or regaining focus (Alt+Tab, minimising) is the application pause.
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      engine_->applicationPause();
      input_.releaseAll();
    }
    return;
  }
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Scancode k = e.key.keysym.scancode;
    if (k == SDL_SCANCODE_F11 || (k == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
      window_.toggleFullscreen();
      return;
    }
    if (k == SDL_SCANCODE_F1) help_ = !help_;
    if (options_.debugAds) debugAdKey(k);
  }
  if (ads_.fullScreen()) {
    // A full-screen ad takes the input: only its close button and Escape.
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
      const glm::vec2 s = glm::vec2(window_.drawable()) / glm::vec2(window_.size());
      ads_.press({e.button.x * s.x, static_cast<float>(window_.drawable().y) - e.button.y * s.y},
                 window_.drawable());
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) ads_.close();
    return;
  }
  input_.handle(e);
}

void Game::drawHelp(glm::ivec2 size) {
  const float h = static_cast<float>(size.y) * 0.035f;
  const glm::vec2 box = renderer_.measureText(kHelp, h);
  const glm::vec2 c = glm::vec2(size) * 0.5f;
  renderer_.overlayRect(c - box * 0.5f - h, c + box * 0.5f + h, glm::vec4(0.0f, 0.0f, 0.05f, 0.8f));
  renderer_.overlayText(kHelp, c, h, glm::vec4(1.0f));
}

void Game::step(float dt) {
  // A frame of vsync within a tenth of the display period is taken as exactly
  // one period, so frame times do not jitter around the physics step and give
  // no step in one frame and two in the next.
  const float period = engine_->physicsStep;
  if (std::fabs(dt - period) < 0.1f * period) dt = period;
  const bool wasFull = ads_.fullScreen();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  ads_.advance(dt);
  if (!wasFull && ads_.fullScreen()) input_.releaseAll();
  input_.setSizes(window_.size(), window_.drawable());
  input_.update(engine_->wantedInput, dt);
  if (options_.autopilot) pilot_.drive(*engine_, engine_->wantedInput);

  engine_->frame(dt);

  const GlobalSettings& g = engine_->settings();
  if (g.cursorVisible != cursorShown_) {
    cursorShown_ = g.cursorVisible;
    SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
  }
  if (g.sleepNever != sleepBlocked_) {
    sleepBlocked_ = g.sleepNever;
    if (sleepBlocked_)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }

  const glm::ivec2 size = window_.drawable();
  renderer_.drawScene(*engine_, size, stereo());
  ads_.draw(renderer_, size);
  if (help_) drawHelp(size);
  renderer_.flushOverlay(size);
}

} // namespace velora::desktop
