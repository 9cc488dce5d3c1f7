#pragma once
// One simulated process of the game at a time: the engine with headless
// services, on a store whose storage outlives each process (sim/storage.h). The recorders (log, ad calls,
// plays) keep their lines across restarts.
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "autopilot/autopilot.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "sim/runs.h"
#include "sim/storage.h"

namespace velora::sim {

// What a front-end that shows a run adds to it (velora --replay): it hears
// every sound start and stop, sees each frame once it has run, and takes the
// debug log. None of it changes the run.
struct Viewer {
  AudioOut* sound = nullptr;
  std::function<void(Engine&, float dt)> frameDone;
  // Where the debug log goes instead of the runner's standard error.
  DebugLog::Sink log;
  // Once the last step has run.
  std::function<void(Engine&)> finished;
};

class Process : public HeadlessServices {
public:
  // Makes the storage and writes `stored` there before any process starts.
  // `physicsSteps` bounds the steps of all its processes together (and those
  // of other processes given the same counter), counted down. The debug
  // log and the engine's diagnostics are echoed to `err`, a line at a time.
  Process(const SceneLibrary& scenes, const std::map<std::string, float>& stored, Random& random,
          float physicsStep, std::uint64_t& physicsSteps, std::ostream& err);
  // From now on the echo goes to `err`.
  void echoTo(std::ostream& err) { err_ = &err; }
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Before the first start().
  void show(Viewer viewer) { viewer_ = std::move(viewer); }

  // Class-level initialisation and a fresh engine, as at an application start.
  void start();
  // The process dies: the store goes away without saving.
  void crash();
  // The process quits normally, saving the store.
  void quitCleanly();

  // One frame of `dt` with the scenario's input, and the autopilot's on top
  // of it while the autopilot flies.
  void frame(const InputState& input, float dt);

  Engine& engine() { return *engine_; }
  PrefStore& prefs() { return *prefs_; }
  // The autopilot plays through the input; it goes on playing after a restart.
  bool autopilot = false;
  // Told of every frame, when set.
  RunLog* runLog = nullptr;

private:
  const SceneLibrary& scenes_;
  Random& random_;
  float physicsStep_;
  Viewer viewer_;
  std::uint64_t& stepsLeft_;
  std::ostream* err_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Engine> engine_;
  // The player's options outlive each process, as a front-end keeps them.
  PlayerOptions options_;
  velora::autopilot::Autopilot pilot_;
};

} // namespace velora::sim
