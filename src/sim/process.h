#pragma once
// One simulated process of the game: the engine with headless services, the
// preference store on storage that outlives it, and the recorders that keep
// their lines across restarts.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace velora::sim {

// Where the store lives between simulated processes.
class StoreHost {
public:
  virtual ~StoreHost() = default;
  // Writes values to storage before the first process starts.
  virtual void seed(const std::map<std::string, float>& values) = 0;
  virtual std::unique_ptr<PrefStore> open(DebugLog& log) = 0;
  // A crash: the store goes away without flushing.
  virtual void abandon(std::unique_ptr<PrefStore> store) = 0;
};

// The real SQLite store, in a temporary directory removed at the end of the run.
std::unique_ptr<StoreHost> makeStoreHost();

class Process {
public:
  Process(const SceneLibrary& scenes, StoreHost& storeHost, Random& random, float physicsStep);
  ~Process();

  // Class-level initialisation and a fresh engine, as at an application start.
  void start();
  void crash();
  void quitCleanly();

  Engine& engine() { return *engine_; }
  PrefStore& prefs() { return *prefs_; }
  HeadlessAds ads;
  HeadlessAudio audio;
  HeadlessPing ping;
  DebugLog log;

private:
  const SceneLibrary& scenes_;
  StoreHost& storeHost_;
  Random& random_;
  float physicsStep_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Engine> engine_;
};

} // namespace velora::sim
