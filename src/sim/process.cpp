#include "sim/process.h"

#include <iostream>

#include "state/fields.h"

namespace velora::sim {

namespace {
class MemoryHost final : public StoreHost {
public:
  void seed(const std::map<std::string, float>& values) override { storage_.values = values; }
  std::unique_ptr<PrefStore> open() override { return std::make_unique<MemoryPrefStore>(storage_); }
  void abandon(std::unique_ptr<PrefStore> store) override { store.reset(); }

private:
  MemoryStorage storage_;
};
} // namespace

std::unique_ptr<StoreHost> makeStoreHost() { return std::make_unique<MemoryHost>(); }

Process::Process(const SceneLibrary& scenes, StoreHost& storeHost, Random& random, float physicsStep)
    : scenes_(scenes), storeHost_(storeHost), random_(random), physicsStep_(physicsStep) {
  log.setSink([](const std::string& line) { std::cerr << "log: " << line << "\n"; });
}

Process::~Process() { engine_.reset(); }

void Process::start() {
  state::resetClassFields();
  ads.newProcess();
  audio.newProcess();
  ping.newProcess();
  prefs_ = storeHost_.open();
  Services s;
  s.prefs = prefs_.get();
  s.audio = &audio;
  s.ads = &ads;
  s.video = &ads;
  s.ping = &ping;
  s.log = &log;
  s.random = &random_;
  engine_ = std::make_unique<Engine>(scenes_, s);
  engine_->physicsStep = physicsStep_;
}

void Process::crash() {
  engine_.reset();
  storeHost_.abandon(std::move(prefs_));
}

void Process::quitCleanly() {
  engine_.reset();
  prefs_->save();
  prefs_.reset();
}

} // namespace velora::sim
