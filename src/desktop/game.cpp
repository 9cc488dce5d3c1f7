#include "desktop/game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

#include "desktop/showcase.h"
#include "desktop/sound_device.h"
#include "desktop/synth.h"
#include "platform/sqlite_store.h"

namespace velora::desktop {

namespace {

const char* kHelp = "CONTROLS\n"
                    "Mouse or touch: press buttons    Escape or pad B: pause / back\n"
                    "Arrows or D-pad: steer; between runs, choose a button\n"
                    "Enter or pad A: press the chosen button\n"
                    "Space: remote button (so are Enter and pad A with none chosen)\n"
                    "A / D or left stick: tilt    Right drag: look around (headset)\n"
                    "[ and ]: music volume    - and +: effects volume\n"
                    "F11 or Alt+Enter: fullscreen    F3: frame times    F1: this help";
constexpr int kVolumeStep = 10;        // percent per key press
constexpr float kNoticeSeconds = 1.5f; // how long a changed setting shows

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
    : window_(window), options_(options), random_(options.seed), input_(InputOptions{options.touchFromMouse}),
      settings_(options.settings), saved_(options.settings) {
  log_.setSink([](const std::string& line) { std::cerr << "log: " << line << "\n"; });
  log_.keepLines(false); // the course logs every frame; the lines are only echoed
  if (options.memoryStore) {
    prefs_ = std::make_unique<MemoryPrefStore>(memory_);
  } else {
    DebugSink report = [this](const std::string& m) { log_.write(m); };
    const std::string dir = options.dataDir.empty() ? defaultDataDir({}, report) : options.dataDir;
    prefs_ = SqlitePrefStore::open(storePath(dir), report);
  }
  mixer_ = std::make_unique<Mixer>();
  applyVolumes();
  synth_ = synthesiseInBackground(*mixer_);
  if (options.audio) audioDevice_ = openSoundDevice(*mixer_);
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  if (!options.controllerDb.empty() &&
      SDL_GameControllerAddMappingsFromFile(options.controllerDb.c_str()) < 0)
    std::cerr << "velora: " << options.controllerDb << ": " << SDL_GetError() << "\n";

  gameSettings_ = readSettings(
      options.gameSettingsFile.empty() ? settingsFile() : std::filesystem::path(options.gameSettingsFile),
      [](const std::string& m) { std::cerr << "velora: " << m << "\n"; });

  AdBridge* admob = gameSettings_.adsOn ? static_cast<AdBridge*>(&ads_) : &adsOff_;
  Ping* echo = gameSettings_.echoOn ? static_cast<Ping*>(&ping_) : &echoOff_;
  engine_ = std::make_unique<Engine>(
      scenes, Services{prefs_.get(), mixer_.get(), admob, &ads_, echo, &log_, &random_, &gameSettings_,
                       [](const std::string& m) { std::cerr << "velora: " + m + "\n"; }});
  engine_->physicsStep = displayPeriod(window_);
}

Game::~Game() {
  synth_.join();
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  engine_.reset();
}

bool Game::init(std::string& error) { return renderer_.init(error); }

void Game::loadScene(const std::string& name) {
  if (engine_->frameCount() == 0) start_ = name;
  if (recording_) recording_->load(name);
  engine_->loadScene(name);
}

bool Game::record(const std::string& path, std::string& error) {
  if (start_.empty() || engine_->frameCount() > 0) {
    error = path + ": a recording starts with the run, after the first load and before the first frame";
    return false;
  }
  sim::RecordingStart start;
  start.scene = start_;
  start.seed = options_.seed;
  start.frameTime = start.physicsStep = engine_->physicsStep;
  start.prefs = prefs_->values();
  if (start_ == kShowcaseScene) {
    start.scenes[start_] = showcaseScene();
    start.build = engine_->scenes().build;
  }
  recording_ =
      std::make_unique<sim::Recording>([](const std::string& m) { std::cerr << "velora: " << m << "\n"; });
  if (!recording_->open(path, start, error)) {
    recording_.reset();
    return false;
  }
  ads_.onDelivery([this](AdKind kind, const std::string& event, const std::string& message) {
    if (recording_) recording_->delivered(kind, event, message);
  });
  return true;
}

bool Game::finishRecording(std::string& error) {
  if (!recording_) return true;
  const bool done = recording_->finish(*engine_, error);
  recording_.reset();
  return done;
}

bool sideBySide(const Engine& engine, bool always) { return always || engine.sceneName() == "vr"; }

bool Game::stereo() const { return sideBySide(*engine_, options_.stereo); }

bool Game::shutdown() {
  const bool saved = prefs_->close();
  if (!saved) std::cerr << "velora: the last save failed: the player's latest changes are not kept\n";
  std::string error;
  if (!options_.settingsFile.empty() && settings_ != saved_) {
    if (writePlayerSettings(options_.settingsFile, saved_, settings_, error))
      saved_ = settings_;
    else
      std::cerr << "velora: the settings could not be kept: " << error << "\n";
  }
  return saved;
}

void Game::applyVolumes() {
  mixer_->setPlayerVolumes(static_cast<float>(settings_.musicVolume) / 100.0f,
                           static_cast<float>(settings_.effectsVolume) / 100.0f);
}

// The player's own keys: volumes and the frame-time overlay.
void Game::playerKey(SDL_Scancode key) {
  int* volume = nullptr;
  int step = 0;
  const char* name = "";
  switch (key) {
  case SDL_SCANCODE_LEFTBRACKET:
  case SDL_SCANCODE_RIGHTBRACKET:
    volume = &settings_.musicVolume;
    step = key == SDL_SCANCODE_LEFTBRACKET ? -kVolumeStep : kVolumeStep;
    name = "MUSIC ";
    break;
  case SDL_SCANCODE_MINUS:
  case SDL_SCANCODE_KP_MINUS:
  case SDL_SCANCODE_EQUALS:
  case SDL_SCANCODE_KP_PLUS:
    volume = &settings_.effectsVolume;
    step = key == SDL_SCANCODE_MINUS || key == SDL_SCANCODE_KP_MINUS ? -kVolumeStep : kVolumeStep;
    name = "EFFECTS ";
    break;
  case SDL_SCANCODE_F3:
    settings_.frameTimes = !settings_.frameTimes;
    return;
  default:
    return;
  }
  *volume = std::clamp(*volume + step, 0, 100);
  applyVolumes();
  notice_ = name + std::to_string(*volume) + "%";
  noticeLeft_ = kNoticeSeconds;
}

void Game::debugAdKey(SDL_Scancode key) {
  switch (key) {
  case SDL_SCANCODE_F5:
    if (ads_.banners().empty()) {
      ads_.showBanner("", AdSize::SmartBanner, AdPosition::Bottom, 0, "defaultBanner");
      ads_.showNativeBanner("", 500, 280, AdPosition::Middle, 0, "defaultNativeBanner");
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
    releaseAll();
    return;
  }
  if (e.type == SDL_APP_TERMINATING) {
    shutdown();
    quit_ = true;
    return;
  }
  if (e.type == SDL_WINDOWEVENT) {
    // The player's own window size is kept, not the full screen's or a maximised one.
    if (e.window.event == SDL_WINDOWEVENT_RESIZED &&
        !(SDL_GetWindowFlags(window_.handle()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
      settings_.windowSize = {e.window.data1, e.window.data2};
    // Losing or regaining focus (Alt+Tab, minimising) is the application pause.
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      engine_->applicationPause();
      releaseAll();
    }
    return;
  }
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Scancode k = e.key.keysym.scancode;
    if (k == SDL_SCANCODE_F11 || (k == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
      window_.toggleFullscreen();
      settings_.fullscreen = window_.fullscreen();
      return;
    }
    if (k == SDL_SCANCODE_F1) help_ = !help_;
    playerKey(k);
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
  if (focus_.handle(e, *engine_, window_.drawable())) return;
  input_.handle(e);
}

// The autopilot closes a full-screen ad as a player would, with Escape, once
// it has been up for a while; a video is watched to its end first.
void Game::closeAdAsAutopilot(float dt) {
  const bool closable =
      ads_.screen() == DesktopAds::Screen::Interstitial || (ads_.fullScreen() && ads_.countdown() <= 0.0f);
  adShownFor_ = closable ? adShownFor_ + dt : 0.0f;
  if (adShownFor_ < kAutopilotAdSeconds) return;
  ads_.close();
  adShownFor_ = 0.0f;
}

void Game::releaseAll() {
  input_.releaseAll();
  focus_.releaseAll(*engine_);
}

void Game::drawHelp(glm::ivec2 size) {
  const float h = static_cast<float>(size.y) * 0.035f;
  std::string text = std::string(kHelp) + "\n\nMUSIC " + std::to_string(settings_.musicVolume) +
                     "%    EFFECTS " + std::to_string(settings_.effectsVolume) + "%";
  if (!options_.settingsFile.empty()) text += "\nSettings: " + options_.settingsFile;
  const glm::vec2 box = renderer_.measureText(text, h);
  const glm::vec2 c = glm::vec2(size) * 0.5f;
  renderer_.overlayRect(c - box * 0.5f - h, c + box * 0.5f + h, glm::vec4(0.0f, 0.0f, 0.05f, 0.8f));
  renderer_.overlayText(text, c, h, glm::vec4(1.0f));
}

void Game::drawNotice(glm::ivec2 size, float dt) {
  if (noticeLeft_ <= 0.0f) return;
  noticeLeft_ -= dt;
  const float h = static_cast<float>(size.y) * 0.045f;
  const glm::vec2 at(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.4f);
  const glm::vec2 box = renderer_.measureText(notice_, h);
  renderer_.overlayRect(at - box * 0.5f - h * 0.4f, at + box * 0.5f + h * 0.4f,
                        glm::vec4(0.0f, 0.0f, 0.05f, 0.7f));
  renderer_.overlayText(notice_, at, h, glm::vec4(1.0f));
}

void Game::step(float dt) {
  // A frame of vsync within a tenth of the display period is taken as exactly
  // one period, so frame times do not jitter around the physics step and give
  // no step in one frame and two in the next.
  const float period = engine_->physicsStep;
  if (std::fabs(dt - period) < 0.1f * period) dt = period;
  const auto began = std::chrono::steady_clock::now();
  const bool wasFull = ads_.fullScreen();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  ads_.advance(dt);
  if (!wasFull && ads_.fullScreen()) releaseAll();
  if (options_.autopilot) closeAdAsAutopilot(dt);
  input_.setSizes(window_.size(), window_.drawable());
  input_.update(engine_->wantedInput, dt);
  engine_->wantedInput.remote = engine_->wantedInput.remote || focus_.remoteHeld();
  if (options_.autopilot) pilot_.drive(*engine_, engine_->wantedInput);

  const bool covered = ads_.fullScreen();
  if (recording_) recording_->beforeFrame(*engine_, dt);
  engine_->frame(dt);
  if (recording_) recording_->afterFrame(*engine_, covered || ads_.fullScreen());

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
  renderer_.setInputKind(input_.inUse());
  renderer_.drawScene(*engine_, size, stereo());
  focus_.update(*engine_, size, dt);
  focus_.draw(renderer_, *engine_, size, stereo());
  ads_.draw(renderer_, size);
  frameTimes_.add(dt, std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count());
  if (settings_.frameTimes) frameTimes_.draw(renderer_, size);
  if (help_) drawHelp(size);
  drawNotice(size, dt);
  renderer_.flushOverlay(size);
}

} // namespace velora::desktop
