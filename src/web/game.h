#pragma once
// One run of the browser game: the client core (client/frame_driver.h) on the
// page's canvas, with the browser's own parts: the preference store on
// IndexedDB, the player's options in localStorage, the online check as the
// echo, Web Audio, the page's listeners, the cursor and the screen's wake
// lock. step() is one frame.
#include <cstdint>
#include <memory>
#include <string>

#include "client/front_end.h"
#include "web/audio.h"
#include "web/board.h"
#include "web/listeners.h"
#include "web/page.h"
#include "web/ping.h"

namespace velora::web {

struct WebOptions {
  std::uint32_t seed = 1;
  bool stereo = false; // side by side in every scene
  bool audio = true;
  bool debugLog = false;  // the game's debug log on the console
  bool autopilot = false; // the autopilot steers, opens the start gate and closes the ads
  std::string date;       // the day the daily run flies, "" for today (UTC)
  std::string board;      // the daily board's address, "" for none: nothing is sent
  std::string name;       // the player's name on the board, "" for the one kept with the key
};

class WebGame final : public client::FrontEnd {
public:
  WebGame(Page& page, const SceneLibrary& scenes, const WebOptions& options);
  ~WebGame() override;

  // One frame of `dt` seconds of real time. Throws std::runtime_error when
  // the renderer cannot be made again in a context given back.
  void step(float dt);
  // The page was hidden or shown again: the application pause. Hidden, the
  // page may be closed without another word, so the store is saved.
  void visibilityChanged(bool hidden) { client().handle(client::BackgroundEvent{hidden}); }

private:
  glm::vec2 size() const override { return page_.cssSize(); }
  glm::ivec2 drawable() const override { return page_.drawable(); }
  Insets safeArea() const override { return page_.safeArea(); }
  void showCursor(bool shown) override;
  void keepAwake(bool awake) override;
  void keepOptions(const PlayerOptions& options) override;

  Page& page_;
  BrowserPing ping_;
  FetchBoard board_;
  std::unique_ptr<WebAudio> audio_;
  bool synthesised_ = false;
  std::unique_ptr<Listeners> listeners_;
};

} // namespace velora::web
