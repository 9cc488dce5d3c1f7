#pragma once
// One simulated process of the game at a time: the engine with headless
// services, on a real SQLite store in a temporary directory that outlives each
// process (removed at the end of the run). The recorders (log, ad calls,
// plays) keep their lines across restarts.
#include <map>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/sqlite_store.h"

namespace velora::sim {

class Process : public HeadlessServices {
public:
  // Makes the store's directory and writes `stored` there before any process starts.
  // `physicsSteps` bounds the steps of all its processes together.
  Process(const SceneLibrary& scenes, const std::map<std::string, float>& stored, Random& random,
          float physicsStep, std::uint64_t physicsSteps);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Class-level initialisation and a fresh engine, as at an application start.
  void start();
  // The process dies: the store goes away without saving.
  void crash();
  // The process quits normally, saving the store.
  void quitCleanly();

  Engine& engine() { return *engine_; }
  PrefStore& prefs() { return *prefs_; }

private:
  const SceneLibrary& scenes_;
  Random& random_;
  float physicsStep_;
  std::uint64_t stepsLeft_;
  std::string dir_;
  std::unique_ptr<SqlitePrefStore> prefs_;
  std::unique_ptr<Engine> engine_;
};

} // namespace velora::sim
