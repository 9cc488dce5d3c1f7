#pragma once
// A verification in a child process of its own (`velora-board verify`), so
// that a run which costs too much, or finds a fault in the engine, takes
// nothing down with it: the child has limits on CPU time, memory, file size
// and open files, a deadline in real time, and dies with its worker.
#include <cstddef>
#include <string>

#include "board/verify.h"

namespace velora::board {

struct SandboxLimits {
  double cpuSeconds = 60;
  double wallSeconds = 120;
  std::size_t memoryBytes = std::size_t{1} << 30;
};

struct SandboxResult {
  enum class Kind {
    Done,      // the verdict is the child's
    TooCostly, // the run went past a limit: a verdict of its own (rejected)
    Failed,    // the child could not verify it (crashed, could not start)
  };
  Kind kind = Kind::Failed;
  Verdict verdict;
  std::string failure; // for Failed, what happened
  double cpuSeconds = 0, wallSeconds = 0;
};

// `program` is velora-board itself; `assetsDir` the game's assets.
SandboxResult verifyInChild(const std::string& program, const std::string& assetsDir,
                            const std::string& recording, const SandboxLimits& limits);

// The child's side: reads the recording from standard input, writes the
// verdict as one JSON line to standard output. Exit 0, or 3 out of memory.
int verifyMain(const std::string& assetsDir);

} // namespace velora::board
