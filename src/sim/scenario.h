#pragma once
// A scenario file: checked whole before it runs, then run step by step.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json_read.h"
#include "platform/scene.h"
#include "sim/paths.h"
#include "sim/runs.h"
#include "sim/verbs.h"

namespace velora::sim {

// The file is not a valid scenario: exit 2.
struct InvalidScenario : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Scenario {
public:
  // Reads and checks the file; throws InvalidScenario.
  Scenario(const std::string& file, const ComponentRegistry& registry);
  ~Scenario();
  // Runs it; returns the number of failed expectations. Throws InvalidScenario
  // for what only running can find (a scripted draw out of range).
  // With `runs`, the runs of the play scene are told to it, and the debug log
  // is not echoed.
  int run(RunLog* runs = nullptr);

private:
  void parse(const JsonReader& root);
  [[noreturn]] void invalid(const std::string& where, const std::string& what) const;

  std::string file_;
  const ComponentRegistry& registry_;
  std::unique_ptr<SceneLibrary> scenes_;
  std::string start_;
  float frameTime_ = 1.0f / 60.0f;
  float physicsStep_ = 0.02f;
  std::uint32_t seed_ = 1;
  bool autopilot_ = false;
  std::vector<double> random_;
  std::map<std::string, float> prefs_;
  std::vector<std::pair<Path, nlohmann::json>> set_;
  std::vector<StepAction> steps_;
  RecordsRead reads_;
};

} // namespace velora::sim
