/*
 * Turns a live run into scenario text, writing only what changed from one frame to the next. For
 * each frame beforeFrame() compares the input, ad readiness and pending loads with what was last
 * recorded and queues steps in before_, delivered() adds ad events to the same queue, and
 * afterFrame() writes the queue and counts the frame. Plain frames gather in runFrames_ until
 * something has to come between them. open() must come first and leaves the JSON unfinished;
 * finish() completes it and renames the temporary file, while abandon() removes it.
 */
#include "sim/recording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fields.h"
#include "platform/prefs.h"
#include "platform/safe_files.h"
#include "platform/services.h"
#include "state/registry.h"

namespace velora::sim {

namespace {

using StepJson = nlohmann::ordered_json;

// One line of JSON. Text that is not UTF-8 (an ad network's message, say) is
// written with replacement characters rather than stop the game.
std::string line(const StepJson& s) { return s.dump(-1, ' ', false, StepJson::error_handler_t::replace); }

// The shortest decimal that reads back as the same float.
StepJson number(float v) { return floatJson(v).get<double>(); }

const char* readiness(bool ready) { return ready ? "ready" : "none"; }

// A code of 0 means there is no system error to report, and the bracketed reason is left out.
std::string cannotWrite(const std::string& path, int code) {
  return path + ": cannot be written" + (code ? std::string(" (") + std::strerror(code) + ")" : "");
}

bool sameVec(const float* a, const float* b, int n) {
  for (int i = 0; i < n; ++i)
    if (!sameBits(a[i], b[i])) return false;
  return true;
}

// Order counts: the same two touches in swapped places are a change and are written again.
bool sameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].phase != b[i].phase || !sameVec(&a[i].position.x, &b[i].position.x, 2)) return false;
  return true;
}

} // namespace

Recording::Recording(Diagnostics warn) : warn_(std::move(warn)) {}

// After a successful finish() there is no open file and no temporary name, so this does nothing.
Recording::~Recording() { abandon(); }

// finish() prints these paths and expects their values; "scene" is handled apart there, the others
// are looked up as class-level fields.
const std::vector<std::string>& Recording::resultPaths() {
  static const std::vector<std::string> paths = {"score.score", "score.distance", "score.coins", "scene"};
  return paths;
}

// A number as the file keeps it: the shortest decimal that reads back as the
// same float. A scenario holds no infinity or NaN; the nearest finite value
// stands in, and the run may then replay differently.
float Recording::finite(float v) {
  if (std::isfinite(v)) return v;
  // Warns once per recording, however many values are replaced.
  if (!warnedFinite_ && warn_)
    warn_(path_ + ": an input value is not a finite number; the recording may not replay exactly");
  warnedFinite_ = true;
  // NaN has to be caught before the sign test: NaN > 0 is false, so it would come out as the
  // lowest float.
  if (std::isnan(v)) return 0.0f;
  return v > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
}

// A path where nothing stands yet makes stat() fail and is accepted, since the recording will
// create the file.
std::string Recording::refuses(const std::string& path) {
  std::string error;
  const std::string target = resolveLinks(path, error);
  if (target.empty()) return error;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return path + ": is " + entryKind(st.st_mode) + ", not a file; a recording goes to a file";
  return {};
}

void Recording::open(const std::string& path, const RecordingStart& start) {
  // path_ is set only once refuses() has passed, so a refused path leaves the object free to try
  // another; after that a second open() throws, even if the first one failed to create its file.
  if (!path_.empty()) throw RecordingFailed(path + ": a recording is made once");
  if (const std::string why = refuses(path); !why.empty()) throw RecordingFailed(why);
  std::string error;
  target_ = resolveLinks(path, error);
  path_ = path;
  // Beside the target, so that the rename is atomic; a name of this process's
  // own, never an existing file or link.
  temp_ = target_ + "." + std::to_string(::getpid()) + ".part";
  // The umask narrows 0666 as for any new file, and the rename carries the resulting mode over to
  // the target.
  const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int code = errno;
    // The name was not created by this recording, perhaps because a file already had it, so it is
    // forgotten here and abandon() cannot delete that file.
    temp_.clear();
    throw RecordingFailed(cannotWrite(path, code));
  }
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    const int code = errno;
    ::close(fd);
    // With file_ null, abandon() closes nothing, which is why the descriptor was closed by hand;
    // it still unlinks the temporary file.
    abandon();
    throw RecordingFailed(cannotWrite(path, code));
  }
  frameTime_ = start.frameTime;

  // The ordered JSON type keeps insertion order, so the keys stand in the file in the order they
  // are set here.
  StepJson head = StepJson::object();
  head["description"] = "A run of velora " VELORA_VERSION
                        " recorded with --record: its seed, the store's contents and every input "
                        "and platform event, frame by frame. velora-sim plays it back to the same "
                        "run; velora --replay shows it.";
  if (!start.dailyDate.empty())
    head["daily"] = {{"date", start.dailyDate}, {"game", "velora " VELORA_VERSION}};
  head["start"] = start.scene;
  head["seed"] = start.seed;
  head["frame_time"] = number(start.frameTime);
  head["physics_step"] = number(start.physicsStep);
  StepJson prefs = StepJson::object();
  for (const auto& [key, value] : start.prefs) {
    if (std::isfinite(value)) {
      prefs[key] = number(value);
    } else if (warn_) {
      warn_(path + ": the store's key \"" + key +
            "\" holds a value a scenario cannot carry; the recording leaves it out");
    }
  }
  head["prefs"] = prefs;
  if (!start.scenes.empty()) {
    head["build"] = start.build;
    StepJson scenes = StepJson::object();
    // Dumping and parsing again gives an ordered value in which text that is not UTF-8 has already
    // been replaced.
    for (const auto& [name, scene] : start.scenes)
      scenes[name] = StepJson::parse(scene.dump(-1, ' ', false, Json::error_handler_t::replace));
    head["scenes"] = scenes;
  }
  // One key a line, then one step a line.
  std::string text = "{\n";
  // Each key can end with a comma because "steps" always follows. Its array stays open for step()
  // to fill and for finish() to close.
  for (auto it = head.begin(); it != head.end(); ++it)
    text += "  " + line(StepJson(it.key())) + ": " + line(it.value()) + ",\n";
  text += "  \"steps\": [";
  std::fputs(text.c_str(), file_);
}

// The separator goes before a step, not after it, so the last step never leaves a trailing comma,
// whichever it turns out to be.
void Recording::step(const StepJson& s) {
  std::fputs(firstStep_ ? "\n    " : ",\n    ", file_);
  std::fputs(line(s).c_str(), file_);
  firstStep_ = false;
}

// Writes the gathered frames as one step: 120 frames at the start's frame time give
// {"frames":120}, and a "dt" is added only when theirs differs.
void Recording::flushFrames() {
  if (runFrames_ == 0) return;
  StepJson f = {{"frames", runFrames_}};
  if (!sameBits(runDt_, frameTime_)) f["dt"] = number(runDt_);
  step(f);
  runFrames_ = 0;
}

void Recording::load(const std::string& scene) {
  if (file_) loads_.push_back(scene);
}

// Queues the differences from input_, the input as last recorded. A key held for ten frames
// therefore gives one step when it goes down and one when it comes up. Nothing is written yet,
// because ad events of the coming frame still have to join the queue.
void Recording::beforeFrame(Engine& engine, const InputState& in, float dt) {
  if (!file_) return;
  auto vec = [this](const float* v, int n) {
    StepJson a = StepJson::array();
    for (int i = 0; i < n; ++i) a.push_back(number(finite(v[i])));
    return a;
  };
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (in.keys[i] != input_.keys[i])
      before_.push_back({{"key", keyName(static_cast<Key>(k))}, {"held", in.keys[i]}});
  }
  if (in.remote != input_.remote) before_.push_back({{"remote", in.remote}});
  if (!sameVec(&in.pointer.x, &input_.pointer.x, 2)) before_.push_back({{"pointer", vec(&in.pointer.x, 2)}});
  if (in.pointerHeld != input_.pointerHeld) before_.push_back({{"pointer_held", in.pointerHeld}});
  if (!sameBits(in.mouseX, input_.mouseX)) before_.push_back({{"mouse_x", number(finite(in.mouseX))}});
  if (!sameVec(&in.accel.x, &input_.accel.x, 3)) before_.push_back({{"accel", vec(&in.accel.x, 3)}});
  const float gyro[] = {in.gyro.x, in.gyro.y, in.gyro.z, in.gyro.w};
  const float held[] = {input_.gyro.x, input_.gyro.y, input_.gyro.z, input_.gyro.w};
  if (!sameVec(gyro, held, 4)) before_.push_back({{"gyro", vec(gyro, 4)}});
  if (!sameTouches(in.touches, input_.touches)) {
    StepJson touches = StepJson::array();
    for (const Touch& t : in.touches)
      touches.push_back({{"x", number(finite(t.position.x))},
                         {"y", number(finite(t.position.y))},
                         {"phase", touchPhaseName(t.phase)}});
    before_.push_back({{"touches", touches}});
  }
  if (in.screen != input_.screen) before_.push_back({{"screen", {in.screen.x, in.screen.y}}});
  if (in.safeArea != input_.safeArea) {
    const Insets& s = in.safeArea;
    before_.push_back({{"safe_area",
                        {number(finite(s.left)), number(finite(s.top)), number(finite(s.right)),
                         number(finite(s.bottom))}}});
  }
  // Keeps the input as the game sees it, not the finite values written in its place.
  input_ = in;

  for (const std::string& scene : loads_) before_.push_back({{"load", scene}});
  loads_.clear();
  if (engine.applicationPausePending()) before_.push_back({{"app_pause", true}});

  StepJson ads = StepJson::object();
  // An empty optional equals neither true nor false, so an unknown state is always written. A
  // known one is written only on a change: false to true gives "ready", false to false gives
  // nothing.
  auto network = [&](const char* name, std::optional<bool>& held, bool ready) {
    if (held == ready) return;
    ads[name] = readiness(ready);
    held = ready;
  };
  network("interstitial", ads_.interstitial, engine.ads().interstitialReady());
  network("rewarded", ads_.rewarded, engine.ads().rewardedVideoReady());
  network("video", ads_.video, engine.videoAds().ready());
  if (!ads.empty()) before_.push_back({{"ads", ads}});
  // velora-sim's echo, once answered, stays answered.
  if (!echoReplied_ && engine.ping().done()) {
    before_.push_back({{"ping", "reply"}});
    echoReplied_ = true;
  }
  // Kept for afterFrame(), which decides whether this frame can join the ones already counted.
  dt_ = dt;
}

void Recording::delivered(AdKind kind, const std::string& event, const std::string& message) {
  if (file_)
    before_.push_back({{"ads_event", {{"kind", adKindName(kind)}, {"name", event}, {"message", message}}}});
}

void Recording::afterFrame(Engine& engine, bool adCovered) {
  if (!file_) return;
  // The gathered frames must be written before this frame's steps, or the steps would apply too
  // early on playback. For example, 50 plain frames and a key press before the 51st give
  // {"frames":50}, then the key step, and a new count that starts at 1. A changed frame time or a
  // full counter also ends the count.
  if (!before_.empty() || (runFrames_ > 0 && !sameBits(dt_, runDt_)) ||
      runFrames_ == std::numeric_limits<int>::max())
    flushFrames();
  for (const StepJson& s : before_) step(s);
  before_.clear();
  ++runFrames_;
  runDt_ = dt_;
  // A show uses an ad up in velora-sim; the network did the same, unless it
  // ignored the show under a full-screen ad: then say again before the next
  // frame what is ready.
  if (adCovered) {
    ads_ = {std::nullopt, std::nullopt, std::nullopt};
  } else {
    // Readiness is taken again after the frame, so an ad used up by a show in it is not reported
    // as a change before the next.
    ads_.interstitial = engine.ads().interstitialReady();
    ads_.rewarded = engine.ads().rewardedVideoReady();
    ads_.video = engine.videoAds().ready();
  }
}

void Recording::finish(Engine& engine) {
  if (!file_) throw RecordingFailed(cannotWrite(path_, 0));
  // The last frames are still only counted; they must stand before the print and the expect.
  flushFrames();
  StepJson result = StepJson::object();
  for (const std::string& p : resultPaths()) {
    if (p == "scene") {
      result[p] = engine.sceneName().empty() ? StepJson() : StepJson(engine.sceneName());
      continue;
    }
    // A path that is not a float field gets no expected value, though it is still printed.
    const state::ClassField* f = state::findClassField(p);
    if (f && std::holds_alternative<float*>(f->type))
      result[p] = number(*std::get<float*>(f->value(engine.state())));
  }
  step({{"print", resultPaths()}});
  step({{"expect", result}});
  std::fputs("\n  ]\n}\n", file_);
  // A full disk may show only when the buffer is flushed, or the data synced.
  const bool written = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  // Saved before fclose(), which may overwrite errno. If writing failed this is the reason
  // reported; if only the close failed, the errno after it is.
  const int code = errno;
  const bool closed = std::fclose(file_) == 0;
  // The stream is gone even when fclose() fails, so abandon() must not close it again.
  file_ = nullptr;
  if (!written || !closed) {
    const int failure = written ? errno : code;
    abandon();
    throw RecordingFailed(cannotWrite(path_, failure));
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int failure = errno;
    const std::string kept = temp_;
    // Forgetting the name keeps the destructor from deleting the complete recording that the
    // message points to.
    temp_.clear();
    throw RecordingFailed(cannotWrite(path_, failure) + "; the recording is kept at " + kept);
  }
  temp_.clear();
}

// Can be called in any state and more than once, as it clears what it releases.
void Recording::abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

} // namespace velora::sim
