#pragma once
// One run of the desktop game: the engine with the desktop's services (SQLite
// preferences, the mixer on SDL audio, the simulated ad network), SDL input,
// and the renderer. step() is one frame: events, input, the engine's frame,
// drawing; present() shows it.
#include <memory>
#include <string>
#include <thread>

#include "autopilot/autopilot.h"
#include "desktop/ads.h"
#include "desktop/input_map.h"
#include "desktop/mixer.h"
#include "desktop/renderer.h"
#include "desktop/window.h"
#include "platform/engine.h"
#include "platform/icmp_ping.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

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
  bool autopilot = false;      // the autopilot steers and opens the start gate
};

class Game {
public:
  Game(Window& window, const SceneLibrary& scenes, const GameOptions& options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // False with `error` when the renderer cannot start.
  bool init(std::string& error);
  void loadScene(const std::string& name) { engine_->loadScene(name); }

  // One frame of `dt` seconds of real time.
  void step(float dt);
  void present() { window_.swap(); }
  bool quitRequested() const { return quit_ || engine_->settings().quit; }
  // Saves the preferences (a clean quit).
  void shutdown();

  Engine& engine() { return *engine_; }
  Renderer& renderer() { return renderer_; }
  DesktopAds& ads() { return ads_; }
  Mixer& mixer() { return *mixer_; }
  InputMapper& input() { return input_; }
  DebugLog& log() { return log_; }
  bool stereo() const;

private:
  void handle(const SDL_Event& e);
  void debugAdKey(SDL_Scancode key);
  void drawHelp(glm::ivec2 size);

  Window& window_;
  GameOptions options_;
  DebugLog log_;
  MemoryStorage memory_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Mixer> mixer_;
  std::thread synth_; // the sounds are made while the first frames draw
  SDL_AudioDeviceID audioDevice_ = 0;
  DesktopAds ads_;
  IcmpPing ping_;
  Random random_;
  std::unique_ptr<Engine> engine_;
  InputMapper input_;
  autopilot::Autopilot pilot_;
  Renderer renderer_;
  bool quit_ = false;
  bool help_ = false;
  bool cursorShown_ = true, sleepBlocked_ = false;
};

} // namespace velora::desktop
