#pragma once
// One run of the browser game: the engine with the browser's services (the
// preference store on IndexedDB, the mixer on Web Audio, the simulated ad
// network, the online check), the page's input, and the renderer the desktop
// uses. step() is one frame: input, the engine's frame, drawing.
#include <cstdint>
#include <memory>
#include <string>

#include "desktop/ads.h"
#include "desktop/mixer.h"
#include "desktop/renderer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "web/audio.h"
#include "web/input.h"
#include "web/page.h"
#include "web/ping.h"

namespace velora::web {

struct WebOptions {
  std::uint32_t seed = 1;
  bool stereo = false; // side by side even outside the headset scene
  bool audio = true;
};

class WebGame {
public:
  WebGame(Page& page, const SceneLibrary& scenes, const WebOptions& options);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // False with `error` when the renderer cannot start.
  bool init(std::string& error);
  void loadScene(const std::string& name) { engine_->loadScene(name); }

  // One frame of `dt` seconds of real time.
  void step(float dt);
  bool quitRequested() const { return engine_->settings().quit; }
  // The page was hidden or shown again: the application pause. Hidden, the
  // page may be closed without another word, so the store is saved.
  void visibilityChanged(bool hidden);
  // Saves the preferences (a quit, or the page going away).
  void save();

  Engine& engine() { return *engine_; }
  WebInput& input() { return input_; }
  bool stereo() const;

private:
  void passToAd(const InputState& in);
  void applySettings();
  void drawHelp(glm::ivec2 size);

  Page& page_;
  WebOptions options_;
  DebugLog log_;
  std::unique_ptr<PrefStore> prefs_;
  desktop::Mixer mixer_;
  std::unique_ptr<WebAudio> audio_;
  bool synthesised_ = false;
  desktop::DesktopAds ads_;
  BrowserPing ping_;
  Random random_;
  std::unique_ptr<Engine> engine_;
  WebInput input_;
  desktop::Renderer renderer_;
  bool help_ = false;
  bool adPointer_ = false, adEscape_ = false;
  bool cursorShown_ = true, awake_ = false;
};

} // namespace velora::web
