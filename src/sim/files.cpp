/*
 * Runs scenario files and writes their output in the order given. With one job or one file, each
 * writes straight to the caller's streams. Otherwise worker threads claim files by index and fill
 * one buffer per file, while the calling thread waits for each buffer in turn and writes it out.
 * The mutex guards the done flags, and the highest status of any file is the result.
 */
#include "sim/files.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "sim/scenario.h"

namespace velora::sim {

namespace {

int runFile(const std::string& file, const ComponentRegistry& registry, const FileRunOptions& options,
            std::ostream& out, std::ostream& err) {
  try {
    Scenario scenario(file, registry, options.assetsDir);
    RunLog runs;
    // The run log is passed only for a summary.
    const int failures = scenario.run(out, err, {}, options.summary ? &runs : nullptr);
    if (options.summary) runs.write(out, file);
    return failures > 0 ? 1 : 0;
  } catch (const InvalidScenario& e) {
    err << e.what() << "\n";
  } catch (const std::exception& e) {
    err << file << ": " << e.what() << "\n";
  }
  return 2;
}

// One file's output, kept until every file before it has been written.
struct Buffered {
  std::ostringstream out, err;
  int status = 0;
  bool done = false;
};

} // namespace

int runFiles(const std::vector<std::string>& files, const ComponentRegistry& registry,
             const FileRunOptions& options, std::ostream& out, std::ostream& err) {
  int status = 0;
  if (options.jobs <= 1 || files.size() <= 1) {
    for (const std::string& file : files)
      status = std::max(status, runFile(file, registry, options, out, err));
    return status;
  }

  // Sized once and never resized, so the references the workers hold stay valid.
  std::vector<Buffered> results(files.size());
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  auto work = [&] {
    // The atomic increment gives each index to one thread; an index past the end stops that
    // thread.
    for (std::size_t i; (i = next++) < files.size();) {
      Buffered& r = results[i];
      r.status = runFile(files[i], registry, options, r.out, r.err);
      const std::lock_guard lock(mutex);
      r.done = true;
      finished.notify_all();
    }
  };
  std::vector<std::thread> threads;
  const std::size_t wanted = std::min(files.size(), static_cast<std::size_t>(options.jobs));
  try {
    while (threads.size() < wanted) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked (or none, where the platform has no threads):
    // those there are share the files, or this thread runs them all.
    if (threads.empty()) work();
  }
  for (Buffered& r : results) {
    {
      std::unique_lock lock(mutex);
      // The predicate also covers a file that finished before this wait began.
      finished.wait(lock, [&] { return r.done; });
    }
    out << r.out.str();
    err << r.err.str();
    r.out.str({});
    r.err.str({});
    status = std::max(status, r.status);
  }
  // Workers may still be leaving their loop after the last result is done, and they use this
  // function's locals, so they must be joined before it returns.
  for (std::thread& t : threads) t.join();
  return status;
}

} // namespace velora::sim
