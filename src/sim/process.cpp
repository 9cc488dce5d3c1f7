#include "sim/process.h"

namespace velora::sim {

Process::Process(const SceneLibrary& scenes, const std::map<std::string, float>& stored, Random& random,
                 float physicsStep, std::uint64_t physicsSteps, std::ostream& err)
    : scenes_(scenes), random_(random), physicsStep_(physicsStep), stepsLeft_(physicsSteps),
      storage_(makeStorage(stored)) {
  // One write a line: the course logs twice a frame.
  log.setSink([&err](const std::string& line) { err << ("log: " + line + "\n"); });
  diagnostics = [&err](const std::string& line) { err << ("velora: " + line + "\n"); };
}

Process::~Process() {
  engine_.reset();
  prefs_.reset();
}

void Process::start() {
  newProcess();
  audio.speaker = viewer_.sound;
  prefs_ = storage_->open([this](const std::string& m) { log.write(m); });
  engine_ = std::make_unique<Engine>(scenes_, wire(*prefs_, random_));
  engine_->physicsStep = physicsStep_;
  engine_->physicsStepsLeft = stepsLeft_;
  engine_->failOnLimits = true;
  pilot_.forget();
}

void Process::frame(const InputState& input, float dt) {
  engine_->wantedInput = input;
  if (autopilot) pilot_.drive(*engine_, engine_->wantedInput);
  engine_->frame(dt);
  if (runLog) runLog->observe(*engine_);
  if (viewer_.frameDone) viewer_.frameDone(*engine_, dt);
}

void Process::crash() {
  // A dying process destroys no component: its ad handlers are not detached
  // one by one (no `detach` calls), they just go with it.
  ads.newProcess();
  stepsLeft_ = engine_->physicsStepsLeft;
  engine_.reset();
  storage_->abandon(std::move(prefs_));
}

void Process::quitCleanly() {
  stepsLeft_ = engine_->physicsStepsLeft;
  engine_.reset();
  prefs_->save();
  prefs_.reset();
}

} // namespace velora::sim
