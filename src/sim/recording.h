#pragma once
// A run written down as a scenario file while it is played, for velora-sim to
// play back to the same run. The file holds the start (scene, seed, frame time
// and physics step, what the store holds), then for each frame what changed
// before it (input, a scene load from outside, an application pause, ad
// readiness, an echo's reply) and the ad events delivered in it, then the
// frame; frames with nothing between them and the same frame time are one
// `frames` step. It ends with a print and an expect of the run's result.
//
// The steps go to a temporary file beside the target as the run goes;
// finish() renames it into place, so the target is never half written. A
// target that is a link is written through (its file is replaced, the link
// stays); one that is not a regular file is refused.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/diagnostics.h"
#include "platform/engine.h"

namespace velora::sim {

struct RecordingStart {
  std::string scene;
  std::uint32_t seed = 1;
  float frameTime = 1.0f / 60.0f;
  float physicsStep = 1.0f / 60.0f;
  std::map<std::string, float> prefs; // what the store holds before the first frame
  // Scenes the game's own assets lack (a front-end's built-in scene), written
  // into the file, with the build order then.
  std::map<std::string, Json> scenes;
  std::vector<std::string> build;
  // A daily run's UTC date (sim/daily.h), written as "daily": {"date": ...}
  // so that a board can tell the run from its file; "" for any other run.
  std::string dailyDate;
};

// The recording cannot be written: the message names the file and why.
struct RecordingFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What velora-sim's ad networks hold: none ready at the start; unknown when
// it may differ from what the network has.
struct AdReadiness {
  std::optional<bool> interstitial = false, rewarded = false, video = false;
};

class Recording {
public:
  // `warn` hears the problems that do not stop the recording (a value a
  // scenario cannot carry).
  explicit Recording(Diagnostics warn = {});
  ~Recording(); // an unfinished recording leaves nothing behind
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Why `path` cannot take a recording: something other than a regular file
  // stands there (a directory, a device, a named pipe, a socket), or links
  // loop; empty when it can.
  static std::string refuses(const std::string& path);
  // Starts the file, once; throws RecordingFailed naming `path` when it
  // cannot be written.
  void open(const std::string& path, const RecordingStart& start);
  bool isOpen() const { return file_ != nullptr; }

  // A scene load asked from outside the game, applied by the next frame.
  void load(const std::string& scene);
  // Just before engine.frame(dt, input): reads what the frame will see.
  void beforeFrame(Engine& engine, const InputState& input, float dt);
  // An ad event reaching the game in the frame that runs now.
  void delivered(AdKind kind, const std::string& event, const std::string& message);
  // Just after the frame. `adCovered`: a full-screen ad was up during it, so
  // the network may have ignored a show that velora-sim's takes.
  void afterFrame(Engine& engine, bool adCovered);
  // Ends the file with the run's result and puts it at its path; throws
  // RecordingFailed naming the path when it cannot be written (a recording
  // made whole but not put in place stays at its temporary name, which the
  // message gives).
  void finish(Engine& engine);

  // The paths of the result written at the end.
  static const std::vector<std::string>& resultPaths();

private:
  using Step = nlohmann::ordered_json;
  void step(const Step& s);
  void flushFrames();
  float finite(float v);
  void abandon();

  Diagnostics warn_;
  std::string path_, target_, temp_; // as given, with links followed, the file written
  std::FILE* file_ = nullptr;
  bool firstStep_ = true;
  float frameTime_ = 1.0f / 60.0f;

  InputState input_; // what velora-sim holds: neutral at the start
  AdReadiness ads_;
  bool echoReplied_ = false;
  std::vector<std::string> loads_;
  std::vector<Step> before_; // this frame's steps, written once it has run
  float dt_ = 0.0f;
  int runFrames_ = 0; // frames not yet written, all of frame time runDt_
  float runDt_ = 0.0f;
  bool warnedFinite_ = false;
};

} // namespace velora::sim
