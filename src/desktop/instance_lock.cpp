/*
 * Takes an flock on a file in the data directory and keeps its descriptor open for the object's
 * life. A lock held elsewhere is the one outcome that refuses the start; a file that cannot be
 * opened or locked gives a note and lets the game go on.
 */
#include "desktop/instance_lock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velora::desktop {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::take(const std::string& dir, std::string& error, std::string& note) {
  const std::string path = (std::filesystem::path(dir) / kFile).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // flock needs no write access, so a read-only descriptor will do.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); // a read-only place
  if (fd < 0) {
    note = path + ": cannot be made (" + std::strerror(errno) + "); a second game on " + dir +
           " would not be noticed";
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close(), which may change errno.
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      error = "the game is already running with its data in " + dir +
              "; close it first (a second game there would save over its progress)";
      return false;
    }
    note = path + ": cannot be locked (" + std::strerror(code) + "); a second game on " + dir +
           " would not be noticed";
    return true;
  }
  fd_ = fd;
  return true;
}

} // namespace velora::desktop
