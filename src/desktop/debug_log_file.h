#pragma once
// The game's debug log in a file of its own, debug.log in the state directory
// ($XDG_STATE_HOME/velora, else ~/.local/state/velora), so that the terminal
// stays quiet (velora --verbose writes it to standard error instead). Each
// start appends a line that says so. The file stays under its cap: a line
// that would pass it moves the file to debug.log.old (replacing the one
// there) and begins it again, so the two hold the latest lines and never more
// than twice the cap. Lines are written a frame at a time (flush()).
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/log.h"

namespace velora::desktop {

inline constexpr const char* kDebugLogFile = "debug.log";
inline constexpr std::uintmax_t kDebugLogCap = 1u << 20; // bytes

class DebugLogFile {
public:
  // Appends to the file at `path`, making its directory (0700); false with
  // `error` when it cannot be opened.
  bool open(const std::string& path, std::string& error, std::uintmax_t cap = kDebugLogCap);
  void write(const std::string& line);
  // What was written reaches the file. The first failure is said once on
  // standard error, and the log stops there.
  void flush();
  const std::string& path() const { return path_; }
  // Where a program's debug log goes: to standard error ("log: ...") when
  // `verbose`, else to this file, opened at `path` (none for "", or a file
  // that cannot be opened: said once on standard error).
  DebugLog::Sink sink(bool verbose, const std::string& path);

private:
  bool begin(std::ios::openmode mode);
  void failed(const std::string& why);

  std::string path_;
  std::ofstream out_;
  std::uintmax_t size_ = 0, cap_ = kDebugLogCap;
  bool dirty_ = false, broken_ = false;
};

} // namespace velora::desktop
