/*
 * Appends lines to a log file held under a byte cap, with one older file beside it. open()
 * prepares the file and counts what it already holds, write() buffers lines and starts the file
 * again when the next would not fit, and flush() pushes them out. A failure in either sets
 * `broken_`, and from then on both do nothing.
 */
#include "desktop/debug_log_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>

namespace velora::desktop {

namespace fs = std::filesystem;

bool DebugLogFile::open(const std::string& path, std::string& error, std::uintmax_t cap) {
  path_ = path;
  cap_ = cap;
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) {
      error = dir.string() + ": cannot create the directory (" + ec.message() + ")";
      return false;
    }
    ::chmod(dir.c_str(), 0700);
  }
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    error = path + ": cannot be written (not a plain file)";
    return false;
  }
  // A stream need not set errno when it fails, so it is cleared first and EIO stands in if it is
  // still 0.
  errno = 0;
  if (!begin(std::ios::app)) {
    error = path + ": cannot be written (" + std::strerror(errno ? errno : EIO) + ")";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  size_ = ec ? 0 : size;
  write(std::string("--- velora ") + VELORA_VERSION + " started");
  return true;
}

bool DebugLogFile::begin(std::ios::openmode mode) {
  out_.close();
  out_.clear();
  out_.open(path_, std::ios::binary | std::ios::out | mode);
  if (out_) ::chmod(path_.c_str(), 0600); // the player's own, like the game's other files
  return static_cast<bool>(out_);
}

void DebugLogFile::write(const std::string& line) {
  if (broken_ || !out_.is_open()) return;
  const std::uintmax_t bytes = line.size() + 1;
  // With a cap of 100 and 95 bytes held, a 4-character line and its newline just fit, and a
  // 5-character one moves the file. An empty file takes a line of any length, since moving it
  // would gain no room.
  if (size_ > 0 && size_ + bytes > cap_) {
    out_.flush();
    std::error_code ec;
    fs::rename(path_, path_ + ".old", ec);
    if (ec) return failed(ec.message());
    errno = 0;
    if (!begin(std::ios::trunc)) return failed(std::strerror(errno ? errno : EIO));
    size_ = 0;
  }
  out_ << line << '\n';
  size_ += bytes;
  dirty_ = true;
}

void DebugLogFile::flush() {
  if (!dirty_ || broken_) return;
  dirty_ = false;
  errno = 0;
  out_.flush();
  if (!out_) failed(std::strerror(errno ? errno : EIO));
}

DebugLog::Sink DebugLogFile::sink(bool verbose, const std::string& path) {
  if (verbose) return [](const std::string& line) { std::cerr << "log: " << line << "\n"; };
  if (path.empty()) return {};
  std::string error;
  if (!open(path, error)) {
    std::cerr << "velora: " << error << "; the debug log is off\n";
    return {};
  }
  // The sink holds `this`, so this object must outlive the log that uses it.
  return [this](const std::string& line) { write(line); };
}

void DebugLogFile::failed(const std::string& why) {
  broken_ = true;
  std::cerr << "velora: " << path_ << ": cannot be written (" << why << "); the debug log stops here\n";
}

} // namespace velora::desktop
