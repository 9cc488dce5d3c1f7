#include "desktop/play.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "desktop/screenshot.h"

namespace velora::desktop {

namespace {

using Clock = std::chrono::steady_clock;

// The frames; false when the screenshot cannot be written.
bool frames(Game& game, Window& window, const PlayOptions& o) {
  const bool counted = o.frames > 0;
  constexpr float kFrame = 1.0f / 60.0f;
  Clock::time_point last = Clock::now();
  for (long long n = 1;; ++n) {
    const Clock::time_point now = Clock::now();
    const float real = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    game.step(counted ? kFrame : real);
    if (n == 1 && std::getenv("VELORA_TIMING"))
      std::cerr << "velora: first frame after "
                << std::chrono::duration<double, std::milli>(Clock::now() - o.launched).count() << " ms\n";
    if (counted && n >= o.frames) {
      if (o.screenshot.empty()) return true;
      const glm::ivec2 px = window.drawable();
      std::string error;
      if (writePng(o.screenshot, game.renderer().readPixels(px), px, error)) return true;
      std::cerr << "velora: " << error << "\n";
      return false;
    }
    game.present();
    if (game.quitRequested()) return true;
    if (!window.vsync() && !counted) {
      // No vsync: hold the frame rate near 60. A counted run has fixed frame
      // times and nobody to watch it: it runs as fast as it can.
      const auto due = now + std::chrono::microseconds(16667);
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
      if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    }
  }
}

} // namespace

int play(Game& game, Window& window, const PlayOptions& o) {
  int code = 0;
  try {
    if (!frames(game, window, o)) code = 1;
  } catch (const std::exception& e) {
    std::cerr << "velora: the game stopped: " << e.what() << "\n";
    code = 1;
  }
  // A frame the engine refused ends the game (it said why); it still saves.
  if (game.failed()) code = 1;
  // A quit, the window closing, the end of a counted run or a failed frame
  // ends the recording.
  std::string error;
  if (!game.finishRecording(error)) {
    std::cerr << "velora: --record: " << error << "\n";
    code = 1;
  }
  if (!game.shutdown()) code = 1;
  return code;
}

} // namespace velora::desktop
