#pragma once
// A scenario file shown in the window (velora --replay FILE): velora-sim's own
// run of the file, so the run is the one velora-sim plays bit for bit, drawn as
// it goes and heard through the mixer. The player's input and store take no
// part: the file's inputs, frame times, seed and store contents drive it.
#include <string>

#include "desktop/debug_log_file.h"
#include "desktop/window.h"
#include "platform/registry.h"
#include "render/renderer.h"

namespace velora::desktop {

struct ReplayOptions {
  bool audio = true;
  bool stereo = false;    // side by side in every scene
  bool paced = true;      // each frame takes its frame time, for a person to watch
  long long frames = 0;   // stop after this many frames; 0 plays the whole file
  std::string screenshot; // a PNG of the last frame shown
  bool verbose = false;   // the debug log on standard error, else in `logFile`
  std::string logFile;
};

class Replay {
public:
  Replay(Window& window, ReplayOptions options) : window_(window), options_(std::move(options)) {}

  // Plays the file. Exit status: 0 every expectation held (or the viewer
  // stopped it), 1 one failed or the screenshot cannot be written, 2 the file
  // is not a valid scenario. Messages go to standard error, print lines to
  // standard output.
  int play(const std::string& file, const ComponentRegistry& registry, const std::string& assetsDir);

private:
  void frameDone(Engine& engine, float dt);

  Window& window_;
  ReplayOptions options_;
  DebugLogFile logFile_;
  render::Renderer renderer_;
  long long shown_ = 0;
};

} // namespace velora::desktop
