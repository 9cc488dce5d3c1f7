#include "sim/process.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "state/fields.h"

namespace velora::sim {

Process::Process(const SceneLibrary& scenes, const std::map<std::string, float>& stored, Random& random,
                 float physicsStep)
    : scenes_(scenes), random_(random), physicsStep_(physicsStep) {
  // One write a line: the course logs twice a frame.
  log.setSink([](const std::string& line) { std::cerr << ("log: " + line + "\n"); });
  std::string tmpl = (std::filesystem::temp_directory_path() / "velora-sim-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory for the store");
  dir_ = tmpl;
  auto seed = SqlitePrefStore::open(storePath(dir_), {});
  for (const auto& [key, value] : stored) seed->set(key, value);
  seed->close();
}

Process::~Process() {
  engine_.reset();
  prefs_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void Process::start() {
  state::resetClassFields();
  newProcess();
  prefs_ = SqlitePrefStore::open(storePath(dir_), [this](const std::string& m) { log.write(m); });
  engine_ = std::make_unique<Engine>(scenes_, wire(*prefs_, random_));
  engine_->physicsStep = physicsStep_;
  pilot_.forget();
}

void Process::frame(const InputState& input, float dt) {
  engine_->wantedInput = input;
  if (autopilot) pilot_.drive(*engine_, engine_->wantedInput);
  engine_->frame(dt);
  if (runLog) runLog->observe(*engine_);
}

void Process::crash() {
  engine_.reset();
  prefs_->abandon();
  prefs_.reset();
}

void Process::quitCleanly() {
  engine_.reset();
  prefs_->save();
  prefs_.reset();
}

} // namespace velora::sim
