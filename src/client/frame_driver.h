#pragma once
// One run of the game in a window or a page, the same for every front-end.
// The driver wires the engine to its services (the front-end's preference
// store and echo; the mixer, the simulated ad network, the debug log and the
// random source of its own), takes the front-end's input events, and runs each
// frame: a full-screen ad takes the input while it shows; the input map and
// the focus navigator make the input the engine takes (the autopilot's, when
// it flies); the engine's frame, seen by a watcher (the desktop's recording);
// the cursor and the screen's sleep follow the game's settings; then the
// drawing: the scene, the highlight, the ads, the frame times, the controls
// and a notice of a setting just changed. While a full-screen ad shows, the
// engine runs no frames: the game is away, as an application under a phone's
// full-screen ad is, and the frame it stopped at stays drawn under the ad.
//
// The player's own keys: F1 the controls, F3 the frame times, [ and ] the
// music volume, - and + the effects volume, F11 or Alt+Enter full screen
// where the host has it, F5 to F8 the simulated ads with debugAds. They
// change the player's options as the options screen does; after each frame
// the driver follows the options (the mixer's volumes, the key bindings, full
// screen) and hands them to the front-end to keep. While the options screen
// asks for a key, the next bindable key pressed is the answer (Enter still
// presses the chosen button, and the Escape key calls it off).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "autopilot/autopilot.h"
#include "client/daily_host.h"
#include "client/events.h"
#include "client/focus.h"
#include "client/frame_overlay.h"
#include "client/help.h"
#include "client/host.h"
#include "client/input_map.h"
#include "client/simulated_ads.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/services_off.h"
#include "platform/settings.h"
#include "render/renderer.h"
#include "sound/mixer.h"

namespace velora::client {

struct ClientOptions {
  std::uint32_t seed = 1;
  // The display's refresh period, when the front-end knows it: one physics
  // step per frame drawn, and a frame time within a tenth of the period is
  // taken as exactly one. 0 leaves the engine's own step and the frame times
  // as they come.
  float displayPeriod = 0.0f;
  bool stereo = false;    // side by side in every scene
  bool debugAds = false;  // F5 to F8 drive the simulated network
  bool autopilot = false; // the autopilot steers and opens the start gate
  InputOptions input;
  PlayerOptions options;    // the player's, at the start (the front-end keeps them: Host::keepOptions)
  std::string settingsFile; // where the player's settings are kept, for the controls panel; "" nowhere
  DebugLog::Sink log;       // where the game's debug log goes; none: nowhere
  DailyOptions daily;       // the day the daily run flies and where its recordings go
};

// What the front-end brings.
struct ClientServices {
  // Opens the preference store; its problems go to `report` (the debug log).
  std::function<std::unique_ptr<PrefStore>(const Diagnostics& report)> openStore;
  Ping* echo = nullptr;  // the front-end's echo
  GameSettings settings; // the ad ids and the echo target
  // The daily run's board, when the front-end can reach one; null for none.
  BoardLink* board = nullptr;
};

// Sees each frame from outside (the desktop's recording).
class FrameWatcher {
public:
  virtual ~FrameWatcher() = default;
  virtual void beforeFrame(Engine& engine, const InputState& input, float dt) = 0;
  // `adCovered`: a full-screen ad showed after the frame (the game showed
  // it; no frame runs while one shows).
  virtual void afterFrame(Engine& engine, bool adCovered) = 0;
};

class FrameDriver {
public:
  FrameDriver(Host& host, const SceneLibrary& scenes, ClientServices services, const ClientOptions& options);
  ~FrameDriver();
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  // False with `error` when the renderer cannot start.
  bool init(std::string& error) { return renderer_.init(error); }
  void loadScene(const std::string& name) { engine_->loadScene(name); }

  void handle(const InputEvent& event);
  // One frame of `dt` seconds of real time. `takeEvents` hands the frame's
  // events to handle(), where the front-end collects them (the desktop polls
  // SDL; the page's arrive between frames).
  void frame(float dt, const std::function<void()>& takeEvents = {});
  bool quitRequested() const { return quit_ || failed() || engine_->settings().quit; }
  // A frame the engine refused (a std::runtime_error, said on standard
  // error): the game ends, saving as at a quit.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // Saves the preferences; false, with a line on standard error, when they
  // could not be saved.
  bool save();
  // Forgets every input held: nothing stays stuck.
  void releaseAll();
  void watch(FrameWatcher* watcher) { watcher_ = watcher; }
  // A line for the player, on standard error: the engine's and the
  // services' diagnostics too.
  static void report(const std::string& message);

  // The engine the player sees: a daily flight's while one flies (daily_host.h),
  // else the game's own.
  Engine& engine() { return daily_->flying() ? *daily_->flying() : *engine_; }
  // The game's own engine, on the player's store, whatever flies.
  Engine& playerEngine() { return *engine_; }
  DailyHost& daily() { return *daily_; }
  render::Renderer& renderer() { return renderer_; }
  sound::Mixer& mixer() { return mixer_; }
  SimulatedAds& ads() { return ads_; }
  const GameSettings& gameSettings() const { return gameSettings_; }
  const InputMap& input() const { return input_; }
  const FocusNavigator& focus() const { return focus_; }
  DebugLog& log() { return log_; }
  PrefStore& prefs() { return *prefs_; }
  const PlayerOptions& options() const { return engine_->playerOptions(); }
  bool stereo() { return render::sideBySide(engine(), options_.stereo); }

private:
  void playerKey(KeyCode key);
  void debugAdKey(KeyCode key);
  bool toAd(const InputEvent& event);
  void closeAdAsAutopilot(float dt);
  bool coveredByAd();
  bool answerKeyAsked(const KeyEvent& key);
  void setVolumes(const PlayerOptions& options);
  void followOptions();
  void followSettings();
  void draw(glm::ivec2 size, float dt, std::chrono::steady_clock::time_point began);
  void beginFlight();
  void endFlight();

  Host& host_;
  ClientOptions options_;
  DebugLog log_;
  std::unique_ptr<PrefStore> prefs_;
  sound::Mixer mixer_;
  GameSettings gameSettings_;
  // The simulated network, and what stands in for it (and for the echo) when
  // the settings leave them off.
  SimulatedAds ads_;
  AdsOff adsOff_;
  EchoOff echoOff_;
  Random random_;
  std::unique_ptr<DailyHost> daily_;
  std::unique_ptr<Engine> engine_;
  InputMap input_;
  FocusNavigator focus_;
  autopilot::Autopilot pilot_;
  static constexpr float kAutopilotAdSeconds = 1.5f;
  float adShownFor_ = 0.0f; // how long the autopilot has had a full-screen ad to close
  bool awayForAd_ = false;  // a full-screen ad covers the game
  bool hidden_ = false;     // the application is in the background (a hidden page)
  render::Renderer renderer_;
  FrameWatcher* watcher_ = nullptr;
  bool quit_ = false;
  std::string failure_; // why a frame was refused
  bool help_ = false;
  PlayerOptions followed_; // the options as the mixer, the input map and the host have them
  FrameTimes frameTimes_;
  Notice notice_;
  bool cursorShown_ = true, awake_ = false;
};

} // namespace velora::client
