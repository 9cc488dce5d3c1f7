#pragma once
// The steps of a scenario. Every verb is one entry of a table: its name, the
// further keys its step may have, and how its step is read; reading checks the
// step and gives back what it does when it runs.
#include <functional>
#include <ostream>
#include <string>

#include "platform/input.h"
#include "platform/json_read.h"
#include "platform/scene.h"

namespace velora::sim {

class Process;

// What the steps read back of the runner's records; what no step reads need
// not be recorded.
struct RecordsRead {
  bool log = false;
  bool plays = false;
  bool adsCalls = false;
};

// What reading a step may use of the scenario read so far, and what it notes.
struct ScenarioContext {
  const SceneLibrary& scenes;
  std::string start;
  float frameTime;
  RecordsRead* reads;
};

// What a step works on while it runs.
struct StepRun {
  Process& process;
  InputState& input; // held from the next frame on
  const std::string& file;
  std::size_t number; // from 1
  int& failures;      // expectations that did not hold
  std::ostream& out;  // what `print` writes
  std::ostream& err;  // failures and notes
};

using StepAction = std::function<void(StepRun&)>;

// Checks a step (throws JsonError naming the place) and gives what it does.
StepAction readStep(const JsonReader& step, const ScenarioContext& context);

} // namespace velora::sim
