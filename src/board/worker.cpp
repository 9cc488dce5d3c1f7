/*
 * Takes jobs from the store one at a time, has each verified in a child process and puts the
 * outcome back. once() handles a single job, decide() writes its verdict or releases it, and run()
 * repeats this until told to stop, waiting out an empty queue or an error.
 */
#include "board/worker.h"

#include <iostream>
#include <thread>

namespace velora::board {

namespace {

void say(const std::string& line) { std::cerr << ("velora-board: " + line + "\n"); }

} // namespace

bool Worker::once() {
  const std::optional<Job> job = store_.take(options_.lease, options_.maxAttempts, options_.maxFailures);
  if (!job) return false;
  decide(*job, verifyInChild(options_.program, options_.assetsDir, job->recording, options_.limits));
  return true;
}

// A Failed result carries no verdict on the run, so the job is released and nothing is written as
// its answer.
void Worker::decide(const Job& job, const SandboxResult& result) {
  if (result.kind == SandboxResult::Kind::Failed) {
    say(options_.name + ": run " + job.id + ": " + result.failure);
    store_.release(job);
    return;
  }
  const Effort effort{options_.name, result.cpuSeconds, result.wallSeconds};
  // The verdict is the run's own, whoever writes it: keep trying while the
  // database is away, until the lease would have run out anyway.
  const auto giveUp = std::chrono::steady_clock::now() + options_.lease;
  for (;;) {
    try {
      store_.finish(job, result.verdict, effort);
      return;
    } catch (const DatabaseUnavailable& e) {
      if (std::chrono::steady_clock::now() > giveUp) {
        // Returns without releasing the job, which leaves the lease to lapse.
        say(options_.name + ": run " + job.id +
            ": the verdict could not be written; it will be verified again");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  }
}

void Worker::run(const std::atomic<bool>& stop) {
  // Sleeps in slices of 20 ms, so a stop is noticed quickly even in a long pause.
  auto pause = [&](std::chrono::milliseconds d) {
    for (auto until = std::chrono::steady_clock::now() + d;
         !stop && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  bool reported = false;
  while (!stop) {
    try {
      if (!once()) pause(options_.idle);
      reported = false;
    } catch (const DatabaseUnavailable& e) {
      // Logs an outage once; the next once() that returns normally arms the message again.
      if (!reported) say(options_.name + ": " + e.what() + "; trying again");
      reported = true;
      pause(std::chrono::seconds(1));
    } catch (const std::exception& e) {
      say(options_.name + ": " + e.what());
      pause(std::chrono::seconds(1));
    }
  }
}

} // namespace velora::board
