#pragma once
// One simulated process of the game at a time: the engine with headless
// services, on a real SQLite store in a temporary directory that outlives each
// process (removed at the end of the run). The recorders (log, ad calls,
// plays) keep their lines across restarts.
#include <map>
#include <memory>
#include <string>

#include "autopilot/autopilot.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/sqlite_store.h"
#include "sim/runs.h"

namespace velora::sim {

class Process : public HeadlessServices {
public:
  // Makes the store's directory and writes `stored` there before any process starts.
  Process(const SceneLibrary& scenes, const std::map<std::string, float>& stored, Random& random,
          float physicsStep);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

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
  std::string dir_;
  std::unique_ptr<SqlitePrefStore> prefs_;
  std::unique_ptr<Engine> engine_;
  velora::autopilot::Autopilot pilot_;
};

} // namespace velora::sim
