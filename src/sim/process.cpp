/*
 * Runs the engine one process life at a time over a storage that lasts through them all. start()
 * opens the store and builds the engine on it, frame() then advances that engine, and crash() or
 * quitCleanly() tears both down so that start() can follow again. The player's options pass from
 * one engine to the next through options_.
 */
#include "sim/process.h"

namespace velora::sim {

Process::Process(const SceneLibrary& scenes, const std::map<std::string, float>& stored, Random& random,
                 float physicsStep, std::uint64_t& physicsSteps, std::ostream& err)
    : scenes_(scenes), random_(random), physicsStep_(physicsStep), stepsLeft_(physicsSteps), err_(&err) {
  // One write a line: the course logs twice a frame.
  log.setSink([this](const std::string& line) { *err_ << ("log: " + line + "\n"); });
  // Both sinks look err_ up at each line, so echoTo() takes effect at once.
  diagnostics = [this](const std::string& line) { *err_ << ("velora: " + line + "\n"); };
  storage_ = makeStorage(stored, diagnostics);
}

Process::~Process() {
  engine_.reset();
  prefs_.reset();
}

void Process::start() {
  newProcess();
  audio.speaker = viewer_.sound;
  prefs_ = storage_->open([this](const std::string& m) { log.write(m); });
  engine_ = std::make_unique<Engine>(EngineDescription{.scenes = scenes_,
                                                       .services = wire(*prefs_, random_),
                                                       .physicsStep = physicsStep_,
                                                       .physicsSteps = &stepsLeft_,
                                                       .failOnLimits = true});
  engine_->setPlayerOptions(options_);
  pilot_.forget();
}

void Process::frame(const InputState& input, float dt) {
  // A copy, so the autopilot's input never reaches the caller's.
  InputState played = input;
  if (autopilot) pilot_.drive(*engine_, played);
  engine_->frame(dt, played);
  if (runLog) runLog->observe(*engine_);
  if (viewer_.frameDone) viewer_.frameDone(*engine_, dt);
}

void Process::crash() {
  // A dying process destroys no component: its ad handlers are not detached
  // one by one (no `detach` calls), they just go with it.
  ads.newProcess();
  // Read while the engine still exists; the next start() hands them on.
  options_ = engine_->playerOptions();
  engine_.reset();
  storage_->abandon(std::move(prefs_));
}

void Process::quitCleanly() {
  options_ = engine_->playerOptions();
  engine_.reset();
  // Saved after the engine is gone, so a write made during its teardown is kept.
  prefs_->save();
  prefs_.reset();
}

} // namespace velora::sim
