#include "client/frame_driver.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "ads/admob.h"

namespace velora::client {

namespace {
constexpr int kVolumeStep = 10; // percent per key press
} // namespace

FrameDriver::FrameDriver(Host& host, const SceneLibrary& scenes, ClientServices services,
                         const ClientOptions& options)
    : host_(host), options_(options), gameSettings_(std::move(services.settings)), random_(options.seed),
      input_(options.input), followed_(options.options) {
  log_.setSink(options.log);
  log_.keepLines(false); // the course logs every frame; the lines are only passed on
  // The store's problems reach standard error when the log goes nowhere.
  prefs_ = services.openStore([this](const std::string& m) {
    log_.write(m);
    if (!options_.log) report(m);
  });
  setVolumes(followed_);
  input_.bind(followed_.keys);

  AdBridge* admob = gameSettings_.adsOn ? static_cast<AdBridge*>(&ads_) : &adsOff_;
  Ping* echo = gameSettings_.echoOn && services.echo ? services.echo : &echoOff_;
  EngineDescription description{.scenes = scenes,
                                .services = Services{prefs_.get(), &mixer_, admob, &ads_, echo, &log_,
                                                     &random_, &gameSettings_, report}};
  if (options.displayPeriod > 0.0f) description.physicsStep = options.displayPeriod;
  daily_ = std::make_unique<DailyHost>(scenes, mixer_, log_, report, description.physicsStep, options.daily);
  description.services.daily = daily_.get();
  description.services.board = services.board;
  engine_ = std::make_unique<Engine>(description);
  engine_->setPlayerOptions(followed_);
  engine_->offerFullscreen(host_.hasFullscreenKey());
}

// The flight's engine goes before the player's.
FrameDriver::~FrameDriver() { daily_.reset(); }

void FrameDriver::report(const std::string& message) { std::cerr << "velora: " << message << "\n"; }

bool FrameDriver::save() {
  if (prefs_->save()) return true;
  report("the preferences could not be saved");
  return false;
}

void FrameDriver::releaseAll() {
  input_.releaseAll();
  focus_.releaseAll(*engine_);
}

// From this frame the flight is what the player sees and steers: nothing held
// goes with it, the autopilot starts afresh, and it sounds at the game's
// volume and looks as the player's options say (they change no run).
void FrameDriver::beginFlight() {
  releaseAll();
  pilot_ = autopilot::Autopilot{};
  daily_->flying()->setVolume(engine_->settings().volume);
  daily_->flying()->setPlayerOptions(engine_->playerOptions());
}

void FrameDriver::endFlight() {
  input_.releaseAll();
  pilot_ = autopilot::Autopilot{};
  const GlobalSettings& g = engine_->settings();
  mixer_.setMaster(g.volume, g.audioPaused);
}

// The player's keys change the options as the options screen does.
void FrameDriver::playerKey(KeyCode key) {
  PlayerOptions o = engine_->playerOptions();
  int* volume = nullptr;
  int step = kVolumeStep;
  const char* name = "";
  switch (key) {
  case KeyCode::LeftBracket:
  case KeyCode::RightBracket:
    volume = &o.musicVolume;
    step = key == KeyCode::LeftBracket ? -kVolumeStep : kVolumeStep;
    name = "MUSIC ";
    break;
  case KeyCode::Minus:
  case KeyCode::Plus:
    volume = &o.effectsVolume;
    step = key == KeyCode::Minus ? -kVolumeStep : kVolumeStep;
    name = "EFFECTS ";
    break;
  case KeyCode::F3:
    o.frameTimes = !o.frameTimes;
    break;
  default:
    return;
  }
  if (volume) {
    *volume = std::clamp(*volume + step, 0, 100);
    notice_.show(name + std::to_string(*volume) + "%");
  }
  engine_->setPlayerOptions(o);
}

// A key pressed while the options screen asks for one: true when it was the
// answer (or called the question off), which the game then does not see.
bool FrameDriver::answerKeyAsked(const KeyEvent& k) {
  const std::optional<KeyAction> asked = engine_->keyAsked();
  if (!asked || k.key == KeyCode::Enter) return false;
  if (input_.actionOf(k.key) == KeyAction::Escape && *asked != KeyAction::Escape) {
    engine_->askForKey(std::nullopt);
    return true;
  }
  const std::string_view name = keyName(k.key);
  if (name.empty()) {
    if (k.key != KeyCode::Other) return false; // the player's own keys work as ever
    notice_.show("THAT KEY CANNOT BE USED");
    return true;
  }
  PlayerOptions o = engine_->playerOptions();
  bindKey(o, *asked, std::string(name));
  engine_->setPlayerOptions(o);
  engine_->askForKey(std::nullopt);
  followOptions();
  return true;
}

void FrameDriver::setVolumes(const PlayerOptions& o) {
  mixer_.setPlayerVolumes(static_cast<float>(o.musicVolume) / 100.0f,
                          static_cast<float>(o.effectsVolume) / 100.0f);
}

// The mixer, the input map and the host follow the options; the front-end
// keeps them.
void FrameDriver::followOptions() {
  const PlayerOptions& o = engine_->playerOptions();
  if (o == followed_) return;
  setVolumes(o);
  input_.bind(o.keys);
  if (o.fullscreen != followed_.fullscreen && host_.hasFullscreenKey()) host_.setFullscreen(o.fullscreen);
  followed_ = o;
  host_.keepOptions(o);
}

// The ads as the game's placements would ask for them, under the same names.
void FrameDriver::debugAdKey(KeyCode key) {
  switch (key) {
  case KeyCode::F5:
    if (ads_.banners().empty()) {
      ads_.showBanner("", AdSize::SmartBanner, AdPosition::Bottom, 0, ads::kDefaultBanner);
      ads_.showNativeBanner("", ads::kNativeLarge.width, ads::kNativeLarge.height, AdPosition::Middle, 0,
                            ads::kDefaultNativeBanner);
    } else {
      ads_.removeBanner(ads::kDefaultBanner);
      ads_.removeNativeBanner(ads::kDefaultNativeBanner);
    }
    break;
  case KeyCode::F6:
    ads_.loadInterstitial("");
    ads_.showInterstitial();
    break;
  case KeyCode::F7:
    ads_.loadRewardedVideo("");
    ads_.showRewardedVideo();
    break;
  case KeyCode::F8:
    ads_.show();
    break;
  default:
    break;
  }
}

// A full-screen ad takes the input: only its close button (a click or a
// touch) and Escape (a controller's B or Start) reach it.
bool FrameDriver::toAd(const InputEvent& event) {
  if (!ads_.fullScreen()) return false;
  if (const auto* m = std::get_if<MouseButtonEvent>(&event); m && m->down && m->button == MouseButton::Left)
    ads_.press(input_.toPixels(m->position), host_.drawable());
  if (const auto* f = std::get_if<FingerEvent>(&event); f && f->phase == FingerPhase::Down)
    ads_.press(input_.toPixels(f->position), host_.drawable());
  if (const auto* k = std::get_if<KeyEvent>(&event);
      k && k->down && input_.actionOf(k->key) == KeyAction::Escape)
    ads_.close();
  if (const auto* p = std::get_if<PadButtonEvent>(&event);
      p && p->down && (p->button == PadButton::B || p->button == PadButton::Start))
    ads_.close();
  return true;
}

void FrameDriver::handle(const InputEvent& event) {
  if (std::holds_alternative<QuitEvent>(event)) {
    quit_ = true;
    return;
  }
  // Losing or regaining the focus, and going to the background and back, are
  // the application pause. In the background the application may be ended
  // without another word: the store is saved first.
  if (std::holds_alternative<FocusEvent>(event)) {
    engine().applicationPause();
    releaseAll();
    return;
  }
  if (const auto* b = std::get_if<BackgroundEvent>(&event)) {
    engine().applicationPause();
    releaseAll();
    hidden_ = b->entering;
    mixer_.setAway(hidden_ || awayForAd_); // nothing sounds from a hidden page, the menu's music neither
    if (b->entering)
      save();
    else if (awake_)
      host_.keepAwake(true); // a platform may drop the wake lock in the background
    return;
  }
  if (const auto* k = std::get_if<KeyEvent>(&event); k && k->down && !k->repeat) {
    if (answerKeyAsked(*k)) return;
    if (host_.hasFullscreenKey() && (k->key == KeyCode::F11 || (k->key == KeyCode::Enter && k->alt))) {
      PlayerOptions o = engine_->playerOptions();
      o.fullscreen = !o.fullscreen;
      engine_->setPlayerOptions(o);
      followOptions();
      return;
    }
    if (k->key == KeyCode::F1) help_ = !help_;
    playerKey(k->key);
    if (options_.debugAds) debugAdKey(k->key);
  }
  if (toAd(event)) return;
  // A daily flight has no highlight: what a press does there comes from the
  // pointer alone, as its recording and the board's replay have it.
  if (const std::optional<NavAction> nav = navigationOf(event, input_.keyOf(KeyAction::Remote));
      nav && !daily_->flying() && focus_.act(*nav, *engine_, host_.drawable()))
    return;
  input_.handle(event);
}

// The autopilot closes a full-screen ad as a player would, with Escape, once
// it has been up for a while; a video is watched to its end first.
void FrameDriver::closeAdAsAutopilot(float dt) {
  const bool closable =
      ads_.screen() == SimulatedAds::Screen::Interstitial || (ads_.fullScreen() && ads_.countdown() <= 0.0f);
  adShownFor_ = closable ? adShownFor_ + dt : 0.0f;
  if (adShownFor_ < kAutopilotAdSeconds) return;
  ads_.close();
  adShownFor_ = 0.0f;
}

void FrameDriver::followSettings() {
  const GlobalSettings& g = engine().settings();
  if (g.cursorVisible != cursorShown_) {
    cursorShown_ = g.cursorVisible;
    host_.showCursor(cursorShown_);
  }
  if (g.sleepNever != awake_) {
    awake_ = g.sleepNever;
    host_.keepAwake(awake_);
  }
}

void FrameDriver::frame(float dt, const std::function<void()>& takeEvents) {
  // A frame of vsync within a tenth of the display period is taken as exactly
  // one period, so frame times do not jitter around the physics step and give
  // no step in one frame and two in the next.
  const float period = options_.displayPeriod;
  if (period > 0.0f && std::fabs(dt - period) < 0.1f * period) dt = period;
  const auto began = std::chrono::steady_clock::now();
  if (takeEvents) takeEvents();
  ads_.advance(dt);
  if (options_.autopilot) closeAdAsAutopilot(dt);
  if (coveredByAd()) {
    draw(host_.drawable(), dt, began);
    return;
  }

  if (daily_->begin(*prefs_)) beginFlight();
  Engine* const flight = daily_->flying();
  Engine& engine = flight ? *flight : *engine_;

  input_.setSizes(host_.size(), host_.drawable());
  InputState in;
  input_.update(in, dt);
  in.safeArea = host_.safeArea();
  const bool enterRemote = focus_.takeRemote(); // taken every frame
  in.remote = in.remote || (!flight && enterRemote);
  if (options_.autopilot) pilot_.drive(engine, in);

  if (flight)
    daily_->beforeFrame(in, dt);
  else if (watcher_)
    watcher_->beforeFrame(engine, in, dt);
  try {
    engine.frame(dt, in);
  } catch (const std::runtime_error& e) {
    failure_ = e.what();
    report(failure_);
    return;
  }
  // The game may have shown one in this frame.
  if (flight) {
    if (daily_->afterFrame()) endFlight();
  } else if (watcher_) {
    watcher_->afterFrame(engine, ads_.fullScreen());
  }
  followSettings();
  followOptions();
  draw(host_.drawable(), dt, began);
}

// A full-screen ad covers the application as a phone's does: from the frame
// it shows until it closes, the game is away (no frames, no sound, nothing
// held, the input the ad's), and it gets the application pause when it goes
// and again when it comes back, both before its first frame back, since no
// frame runs between them.
bool FrameDriver::coveredByAd() {
  const bool covered = ads_.fullScreen();
  if (covered != awayForAd_) {
    awayForAd_ = covered;
    engine().applicationPause();
    mixer_.setAway(hidden_ || awayForAd_);
    if (covered) releaseAll();
  }
  return covered;
}

void FrameDriver::draw(glm::ivec2 size, float dt, std::chrono::steady_clock::time_point began) {
  const bool eyes = stereo();
  renderer_.setInputKind(input_.inUse());
  renderer_.drawScene(engine(), size, eyes);
  if (!daily_->flying()) {
    focus_.update(*engine_, size, dt);
    focus_.draw(renderer_, *engine_, size, eyes);
  }
  ads_.draw(renderer_, size);
  frameTimes_.add(dt, std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count());
  if (options().frameTimes) frameTimes_.draw(renderer_, size);
  // The controls panel shows the volumes itself: a notice of one just
  // changed would only cover it.
  if (help_)
    drawHelp(renderer_, size, helpText(host_.hasFullscreenKey(), options(), options_.settingsFile));
  else
    notice_.draw(renderer_, size, dt);
  renderer_.flushOverlay(size);
}

} // namespace velora::client
