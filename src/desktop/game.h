#pragma once
// One run of the desktop game: the client core (client/frame_driver.h) in an
// SDL window, with the desktop's own parts: the SQLite preferences, the ICMP
// echo, SDL's events and controllers, the sound device, the player's settings
// file and the recording of a run. step() is one frame; present() shows it.
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/front_end.h"
#include "desktop/board_link.h"
#include "desktop/debug_log_file.h"
#include "desktop/player_settings.h"
#include "desktop/sdl_input.h"
#include "desktop/window.h"
#include "platform/icmp_ping.h"
#include "platform/prefs.h"
#include "sim/recording.h"

namespace velora::desktop {

struct GameOptions {
  std::string dataDir;      // "" for the default data directory
  bool memoryStore = false; // tests: preferences in memory only
  std::uint32_t seed = 1;
  bool stereo = false;         // side by side in every scene
  bool touchFromMouse = false; //
  bool audio = true;           // open a sound device
  bool debugAds = false;       // F5..F8 drive the simulated ads
  std::string controllerDb;    // a gamecontrollerdb.txt to load
  PlayerSettings settings;     // as the player's settings file has them (the options, the daily board)
  std::string settingsFile;    // where what the player changes is kept; "" for nowhere
  std::string
      gameSettingsFile;   // ad ids and the echo target; "" for the game's settings file (settingsFile())
  bool autopilot = false; // the autopilot steers and opens the start gate
  // The debug log: standard error with `verbose`, else this file (capped,
  // debug_log_file.h), else nowhere.
  bool verbose = false;
  std::string logFile;
  // The daily board of this session (the settings' unless the command line
  // names another); "" for none: nothing is sent.
  std::string board;
  // The day the daily run flies and where its recordings go (by default one
  // file a flight in the data directory's "daily" folder).
  client::DailyOptions daily;
};

class Game final : public client::FrontEnd {
public:
  Game(Window& window, const SceneLibrary& scenes, const GameOptions& options);
  ~Game() override;

  void loadScene(const std::string& name) override;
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
  // Saves the preferences and the window's size (a clean quit; the
  // player's options are kept as they change); false when the last save of
  // the preferences failed.
  bool shutdown();
  // The player's settings as changed in the game so far.
  PlayerSettings settings() const;

private:
  class Recorder;
  void handle(const SDL_Event& e);
  glm::vec2 size() const override { return glm::vec2(window_.size()); }
  glm::ivec2 drawable() const override { return window_.drawable(); }
  void showCursor(bool shown) override;
  void keepAwake(bool awake) override;
  bool hasFullscreenKey() const override { return true; }
  void setFullscreen(bool on) override { window_.setFullscreen(on); }
  void keepOptions(const PlayerOptions& options) override;
  // Updates the settings file from `saved_` to `now`. A write that fails is
  // said once and tried again a few seconds later, at the next change, and at
  // the quit, until it succeeds.
  void keep(const PlayerSettings& now);

  Window& window_;
  GameOptions options_;
  DebugLogFile logFile_;
  PlayerSettings saved_;                  // as the settings file has them
  PlayerOptions kept_;                    // the options as last handed to keepOptions()
  std::optional<PlayerSettings> unsaved_; // wanted in the settings file, its write failed
  float retryIn_ = 0;                     // seconds until the next try
  glm::ivec2 windowSize_;                 // the player's own, not the full screen's or a maximised one
  MemoryStorage memory_;
  IcmpPing ping_{client::FrameDriver::report};
  std::unique_ptr<HttpBoard> board_;
  Controllers controllers_;
  std::thread synth_; // the sounds are made while the first frames draw
  SDL_AudioDeviceID audioDevice_ = 0;
  std::string start_;
  std::unique_ptr<Recorder> recorder_;
};

} // namespace velora::desktop
