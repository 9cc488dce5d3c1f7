#pragma once
// The steps of a scenario. Every verb is one entry of a table: its name, the
// further keys its step may have, and how its step is read; reading checks the
// step and gives back what it does when it runs.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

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
  bool inTable = false; // reading the steps of a `cases` row
};

struct CaseRow;

// What a step works on while it runs.
struct StepRun {
  Process& process;
  InputState& input;     // held from the next frame on
  const std::string& at; // "FILE: step N" (in a table: "FILE: step N, case M, step K")
  int& failures;         // expectations that did not hold
  std::ostream& out;     // what `print` writes
  std::ostream& err;     // failures and notes
  // Runs a row of a `cases` table from the state the file had before the
  // table (number: the row's, from 1); returns its failed expectations.
  std::function<int(const CaseRow& row, std::size_t number)> runCase;
};

using StepAction = std::function<void(StepRun&)>;

struct Step {
  Step() = default;
  template <class F>
  requires std::is_invocable_v<F&, StepRun&> Step(F action) : run(std::move(action)) {}

  StepAction run;
  std::int64_t frames = 0; // the frames it runs at most (a table: those of its rows' own steps)
  std::size_t rows = 0;    // a table: its rows, each of which first replays the steps before it
  bool table = false;
};

// A row of a `cases` table.
struct CaseRow {
  std::string name; // may be empty
  std::vector<Step> steps;
};

// Checks a step (throws JsonError naming the place) and gives what it does.
Step readStep(const JsonReader& step, const ScenarioContext& context);

} // namespace velora::sim
