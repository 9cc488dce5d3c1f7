#pragma once
// The desktop game's loop: frames until the player quits (or, counted, a
// fixed number of them), then the end of the recording and the saves. A frame
// that fails (an exception out of the engine) ends the game with one line on
// standard error, after the saves.
#include <chrono>
#include <string>

#include "desktop/game.h"

namespace velora::desktop {

struct PlayOptions {
  // A fixed number of frames of 1/60 s, drawn as fast as they come, for
  // screenshots and counted runs: they repeat exactly. 0 plays in real time.
  long long frames = 0;
  std::string screenshot;                         // a PNG of the last counted frame
  std::chrono::steady_clock::time_point launched; // for VELORA_TIMING's first-frame figure
};

// The exit status: 0 done; 1 a frame failed, or the screenshot, the
// recording or the saves could not be written.
int play(Game& game, Window& window, const PlayOptions& options);

} // namespace velora::desktop
