#pragma once
// A scenario file: checked whole before it runs, then run step by step.
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json_read.h"
#include "platform/scene.h"
#include "sim/paths.h"
#include "sim/process.h"
#include "sim/runs.h"
#include "sim/verbs.h"

namespace velora::sim {

// What one run may do in all, so that no file keeps the runner busy for days:
// 10 million frames are 46 hours of game time at 60 frames a second, 10 million
// physics steps 55 hours at the default step. A file that needs more is invalid.
struct RunLimits {
  std::int64_t frames = 10'000'000;        // all its "frames" steps together
  std::uint64_t physicsSteps = 10'000'000; // across restarts too
};

// The file is not a valid scenario: exit 2.
struct InvalidScenario : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Scenario {
public:
  // Reads and checks the file, with the game's own scenes and resources from
  // `assetsDir`; throws InvalidScenario.
  Scenario(const std::string& file, const ComponentRegistry& registry, const std::string& assetsDir,
           const RunLimits& limits = {});
  // The same for text already in memory; `file` names it in messages.
  Scenario(const std::string& file, const std::string& text, const ComponentRegistry& registry,
           const std::string& assetsDir, const RunLimits& limits = {});
  ~Scenario();
  // Runs it; returns the number of failed expectations. Throws InvalidScenario
  // for what only running can find (a scripted draw out of range). `print`
  // writes to `out`; failures, the debug log and diagnostics go to `err`. A
  // viewer may show the run as it goes. With `runs`, the runs of the play
  // scene are told to it, and the debug log is not echoed.
  int run(std::ostream& out, std::ostream& err, const Viewer& viewer = {}, RunLog* runs = nullptr) const;
  // The input its runs start with, until steps change it (default: the
  // neutral input, on a screen of 800 x 480).
  void startWith(const InputState& input) { startInput_ = input; }

private:
  struct Play;
  // Runs one step of the file's steps_[index] (itself, or a step of one of
  // its rows) at `place` ("step N"), turning what only running finds into
  // InvalidScenario there; returns its failed expectations.
  int perform(Play& play, const Step& step, std::size_t index, const std::string& place, std::ostream& out,
              std::ostream& err) const;
  // A row of the table at steps_[table]: a new run of the steps before the
  // table (quietly; earlier tables change nothing), then the row's steps.
  int runCase(std::size_t table, const CaseRow& row, std::size_t number, std::uint64_t& physicsSteps,
              std::ostream& out, std::ostream& err) const;
  void check(const Json& root);
  void parse(const JsonReader& root);
  [[noreturn]] void invalid(const std::string& where, const std::string& what) const;

  std::string file_;
  const ComponentRegistry& registry_;
  std::string assetsDir_;
  RunLimits limits_;
  std::unique_ptr<SceneLibrary> scenes_;
  std::string start_;
  float frameTime_ = 1.0f / 60.0f;
  float physicsStep_ = 0.02f;
  std::uint32_t seed_ = 1;
  bool autopilot_ = false;
  std::vector<double> random_;
  std::map<std::string, float> prefs_;
  std::vector<std::pair<Path, nlohmann::json>> set_;
  std::vector<Step> steps_;
  RecordsRead reads_;
  InputState startInput_;
};

} // namespace velora::sim
