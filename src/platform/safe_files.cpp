/*
 * Makes private directories and swaps a file's contents in one step, using POSIX calls directly.
 * replaceFile first has resolveLinks find the real target, so a link stays a link and the
 * temporary file sits in the target's own directory, where a rename need not cross file systems.
 * Failures come back as an error code or as text in `error`, not as exceptions of their own.
 */
#include "platform/safe_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velora {

namespace fs = std::filesystem;

std::error_code makePrivateDirectories(const fs::path& dir) {
  fs::path at;
  for (const fs::path& part : dir) {
    at /= part;
    // For a/b/c this tries a, a/b, then a/b/c. EEXIST is accepted for whatever holds the name, so
    // the stat after the loop must confirm a directory.
    if (::mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return {errno, std::generic_category()};
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return {errno, std::generic_category()};
  if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

std::string resolveLinks(const std::string& path, std::string& error) {
  constexpr int kMaxLinks = 40; // as the kernel's own limit
  fs::path at = path;
  // Forty links are followed; a forty-first ends in the error.
  for (int hops = 0;; ++hops) {
    struct stat st;
    // A missing entry also stops the walk here, which lets replaceFile create a new file at a
    // link's target.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at.string();
    if (hops == kMaxLinks) {
      error = path + ": too many levels of symbolic links";
      return {};
    }
    // readlink cuts a long target silently, so the spare byte makes a completely filled buffer
    // mean truncation.
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1);
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
      error = path + ": cannot follow the link: " + std::strerror(n < 0 ? errno : ENAMETOOLONG);
      return {};
    }
    const fs::path next(std::string(target.data(), static_cast<std::size_t>(n)));
    // A relative target counts from the link's directory: /a/b pointing to c gives /a/c.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
}

std::string entryKind(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a file";
}

bool replaceFile(const std::string& path, const std::string& contents, std::string& error) {
  const std::string target = resolveLinks(path, error);
  if (target.empty()) return false;
  const fs::path file(target);
  struct stat st;
  mode_t mode = 0600;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error = path + ": is not a regular file, so it is left as it is";
      return false;
    }
    mode = st.st_mode & 07777;
  }
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::string temp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  // `code` is passed by value because close and unlink may overwrite errno.
  auto failed = [&](const char* what, int code) {
    ::close(fd);
    ::unlink(temp.c_str());
    error = path + ": " + what + ": " + std::strerror(code) + "; it is left as it is";
    return false;
  };
  // write may take only part of the data, so the loop goes on from `done`.
  for (std::size_t done = 0; done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failed("cannot be written", n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, mode) != 0) return failed("cannot keep its mode", errno);
  if (::fsync(fd) != 0) return failed("cannot be written", errno);
  // The descriptor is not closed a second time after a failed close, hence no call to failed().
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    error = path + ": cannot be written: " + std::strerror(code) + "; it is left as it is";
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    error = path + ": cannot be replaced: " + std::strerror(code) + "; it is left as it is";
    return false;
  }
  // The rename itself reaches the disk with the directory.
  if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return true;
}

} // namespace velora
