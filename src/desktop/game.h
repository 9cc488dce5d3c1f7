#pragma once
// One run of the desktop game: the engine with the desktop's services (SQLite
// preferences, the mixer on SDL audio, the simulated ad network), SDL input,
// and the renderer. step() is one frame: events, input, the engine's frame,
// drawing; present() shows it. Keyboard and controller reach the 3D buttons
// through the focus navigator.
#include <memory>
#include <string>
#include <thread>

#include "autopilot/autopilot.h"
#include "desktop/ads.h"
#include "desktop/focus.h"
#include "desktop/frame_overlay.h"
#include "desktop/input_map.h"
#include "desktop/mixer.h"
#include "desktop/player_settings.h"
#include "desktop/renderer.h"
#include "desktop/window.h"
#include "platform/engine.h"
#include "platform/icmp_ping.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/services_off.h"
#include "platform/settings.h"
#include "sim/recording.h"

namespace velora::desktop {

struct GameOptions {
  std::string dataDir;      // "" for the default data directory
  bool memoryStore = false; // tests: preferences in memory only
  std::uint32_t seed = 1;
  bool stereo = false;         // side by side even outside the headset scene
  bool touchFromMouse = false; //
  bool audio = true;           // open a sound device
  bool debugAds = false;       // F5..F9 drive the ad bridge
  std::string controllerDb;    // a gamecontrollerdb.txt to load
  PlayerSettings settings;     // the player's volumes and what F3 shows at start
  std::string settingsFile;    // where shutdown() keeps what the player changed; "" for nowhere
  std::string
      gameSettingsFile;   // ad ids and the echo target; "" for the game's settings file (settingsFile())
  bool autopilot = false; // the autopilot steers and opens the start gate
};

// Whether a frame of this engine is drawn side by side for a headset: always
// when `always`, else in the headset scene.
bool sideBySide(const Engine& engine, bool always);

class Game {
public:
  Game(Window& window, const SceneLibrary& scenes, const GameOptions& options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // False with `error` when the renderer cannot start.
  bool init(std::string& error);
  // The first load, before the first step, is the scene the run starts in.
  void loadScene(const std::string& name);

  // Records the run as a scenario file that velora-sim plays back to the same
  // run: the seed, the store as it is now, then what each frame sees. Called
  // after the first load and before the first step; false with `error` when
  // the file cannot be started.
  bool record(const std::string& path, std::string& error);
  // Ends the recording with the run's result and puts the file in place.
  bool finishRecording(std::string& error);

  // One frame of `dt` seconds of real time.
  void step(float dt);
  void present() { window_.swap(); }
  bool quitRequested() const { return quit_ || engine_->settings().quit; }
  // Saves the preferences (a clean quit); false when the last save failed.
  bool shutdown();

  Engine& engine() { return *engine_; }
  Renderer& renderer() { return renderer_; }
  DesktopAds& ads() { return ads_; }
  const GameSettings& gameSettings() const { return gameSettings_; }
  Mixer& mixer() { return *mixer_; }
  InputMapper& input() { return input_; }
  const FocusNavigator& focus() const { return focus_; }
  DebugLog& log() { return log_; }
  bool stereo() const;
  // The player's settings as changed in the game so far.
  const PlayerSettings& settings() const { return settings_; }

private:
  void handle(const SDL_Event& e);
  void releaseAll();
  void closeAdAsAutopilot(float dt);
  void debugAdKey(SDL_Scancode key);
  void drawHelp(glm::ivec2 size);
  void playerKey(SDL_Scancode key);
  void applyVolumes();
  void drawNotice(glm::ivec2 size, float dt);

  Window& window_;
  GameOptions options_;
  DebugLog log_;
  MemoryStorage memory_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Mixer> mixer_;
  std::thread synth_; // the sounds are made while the first frames draw
  SDL_AudioDeviceID audioDevice_ = 0;
  GameSettings gameSettings_;
  // The simulated network, and what stands in for it (and for the echo) when
  // the settings leave them off.
  DesktopAds ads_;
  AdsOff adsOff_;
  IcmpPing ping_;
  EchoOff echoOff_;
  Random random_;
  std::unique_ptr<Engine> engine_;
  InputMapper input_;
  FocusNavigator focus_;
  autopilot::Autopilot pilot_;
  static constexpr float kAutopilotAdSeconds = 1.5f;
  float adShownFor_ = 0.0f; // how long the autopilot has had a full-screen ad to close
  Renderer renderer_;
  std::string start_;
  std::unique_ptr<sim::Recording> recording_;
  bool quit_ = false;
  bool help_ = false;
  PlayerSettings settings_, saved_;
  FrameTimes frameTimes_;
  std::string notice_; // a setting just changed, shown for a moment
  float noticeLeft_ = 0.0f;
  bool cursorShown_ = true, sleepBlocked_ = false;
};

} // namespace velora::desktop
