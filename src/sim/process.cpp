#include "sim/process.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "platform/sqlite_store.h"

#include "state/fields.h"

namespace velora::sim {

namespace {
class SqliteHost final : public StoreHost {
public:
  SqliteHost() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velora-sim-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory for the store");
    dir_ = tmpl;
  }
  ~SqliteHost() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  void seed(const std::map<std::string, float>& values) override {
    auto store = SqlitePrefStore::open(storePath(dir_), {});
    for (const auto& [k, v] : values) store->set(k, v);
    store->close();
  }
  std::unique_ptr<PrefStore> open(DebugLog& log) override {
    return SqlitePrefStore::open(storePath(dir_), [&log](const std::string& m) { log.write(m); });
  }
  void abandon(std::unique_ptr<PrefStore> store) override {
    if (auto* s = dynamic_cast<SqlitePrefStore*>(store.get())) s->abandon();
  }

private:
  std::string dir_;
};
} // namespace

std::unique_ptr<StoreHost> makeStoreHost() { return std::make_unique<SqliteHost>(); }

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
  prefs_ = storeHost_.open(log);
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
