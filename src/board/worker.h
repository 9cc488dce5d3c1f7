#pragma once
// A worker: takes runs from the queue, verifies each in a child process and
// writes its verdict. Any number run side by side, in one process or many, on
// one database.
#include <atomic>
#include <chrono>
#include <string>

#include "board/sandbox.h"
#include "board/store.h"

namespace velora::board {

struct WorkerOptions {
  std::string name;      // in the record of verdicts
  std::string program;   // velora-board itself, for the child
  std::string assetsDir; // the game's assets
  SandboxLimits limits;
  // A run is taken again when no verdict came within its lease; longer than
  // the child's deadline, so that a live worker never loses its run.
  std::chrono::seconds lease{150};
  // A worker killed while it verifies is no fault of the run's: its lease
  // lapses and it is taken again, up to maxAttempts times. A verifier that
  // fails on the run itself is given maxFailures tries.
  int maxAttempts = 10;
  int maxFailures = 3;
  std::chrono::milliseconds idle{200}; // between looks at an empty queue
};

class Worker {
public:
  Worker(Store& store, WorkerOptions options) : store_(store), options_(std::move(options)) {}
  // Until `stop` is set.
  void run(const std::atomic<bool>& stop);
  // One run from the queue; false when the queue had none.
  bool once();

private:
  void decide(const Job& job, const SandboxResult& result);
  Store& store_;
  WorkerOptions options_;
};

} // namespace velora::board
