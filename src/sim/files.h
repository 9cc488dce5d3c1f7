#pragma once
// velora-sim's run of its files: each file a scenario of its own, one after
// another or several at once on threads of one process. Whatever the number
// of threads, the output is the same: each file's standard output and
// standard error, file by file in the order given, and the same exit status.
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace velora::sim {

struct FileRunOptions {
  std::string assetsDir;
  bool summary = false; // after each file, its runs of the play scene in words
  int jobs = 1;         // files run at once; with 1, output is written as it comes
};

// The exit status: 0 when every expectation held, 1 when one failed, 2 when a
// file was invalid.
int runFiles(const std::vector<std::string>& files, const ComponentRegistry& registry,
             const FileRunOptions& options, std::ostream& out, std::ostream& err);

} // namespace velora::sim
