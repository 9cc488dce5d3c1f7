/*
 * Reads a plain file into a string through one descriptor: open, check the type with fstat, then
 * read in chunks until end of file, closing it on each way out.
 */
#include "platform/text_file.h"

#include "platform/safe_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velora {

bool readTextFile(const std::string& path, std::string& text, std::string& why, bool* missing) {
  text.clear();
  if (missing) *missing = false;
  // Not waiting on a named pipe or a device: only a plain file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : entryKind(st.st_mode) + ", not a plain file";
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Taken before close, which may change errno; text keeps whatever was read before the error.
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    // A read may return less than the buffer holds, so just n bytes are added.
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

} // namespace velora
