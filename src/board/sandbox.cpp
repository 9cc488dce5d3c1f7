/*
 * Verifies a recording in a child process with limits on time, memory and files. verifyInChild
 * puts the recording in a memory file, forks, and runs the program's `verify` subcommand with that
 * file as standard input and a pipe as standard output. In the child, verifyMain replays the
 * recording and prints a verdict as JSON. The parent reads it until the end or the deadline,
 * collects the child and turns the way it ended into a result: a verdict, too costly, or a failure
 * of the verifier itself.
 */
#include "board/sandbox.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <iostream>
#include <iterator>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/submission.h"
#include "components.h"
#include "platform/registry.h"

namespace velora::board {

namespace {

// Exit status by which verifyMain tells verifyInChild that memory ran out; both sides use this
// constant.
constexpr int kOutOfMemory = 3;
constexpr std::size_t kMaxVerdictBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitWorks = false; // AddressSanitizer reserves terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressLimitWorks = false;
#else
constexpr bool kAddressLimitWorks = true;
#endif
#else
constexpr bool kAddressLimitWorks = true;
#endif

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// A fault of the verifier or the system, not a judgement on the run; the kind keeps its default
// and no verdict is set.
SandboxResult failed(std::string what) {
  SandboxResult r;
  r.failure = std::move(what);
  return r;
}

// Here the run itself is to blame for the cost, so the result carries a rejection.
SandboxResult tooCostly(std::string why) {
  SandboxResult r;
  r.kind = SandboxResult::Kind::TooCostly;
  r.verdict = Verdict::rejected("it costs more to verify than a daily run may: " + why);
  return r;
}

// Returns a descriptor that the caller must close, or -1 with nothing left open. A file, unlike a
// pipe, takes the whole text before a reader exists, so the parent never blocks on feeding the
// child.
int memoryFile(const char* name, const std::string& text) {
  const int fd = ::memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t done = 0;
  // write may take less than asked, so it goes on from where it stopped.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  // The offset is back at the start, and the child's copy shares it; otherwise the child would
  // read nothing.
  return fd;
}

void limit(int resource, rlim_t value) {
  const rlimit l{value, value};
  ::setrlimit(resource, &l);
}

} // namespace

SandboxResult verifyInChild(const std::string& program, const std::string& assetsDir,
                            const std::string& recording, const SandboxLimits& limits) {
  const int input = memoryFile("velora-run", recording);
  if (input < 0) return failed(std::string("cannot hold the recording (") + std::strerror(errno) + ")");
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(input);
    return failed(std::string("cannot make a pipe (") + std::strerror(errno) + ")");
  }
  const std::string verb = "verify", option = "--assets-dir";
  // Built before the fork because allocating memory between fork and exec can hang when other
  // threads were running.
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(verb.c_str()),
                  const_cast<char*>(option.c_str()), const_cast<char*>(assetsDir.c_str()), nullptr};
  // The system limit takes whole seconds, so a part of a second is rounded up: 1.5 gives a limit
  // of 2 and a kill at 3.
  const rlim_t cpu = static_cast<rlim_t>(std::ceil(limits.cpuSeconds));
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(input);
    ::close(out[0]);
    ::close(out[1]);
    return failed(std::string("cannot start a process (") + std::strerror(errno) + ")");
  }
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The signal mask survives exec, and the server blocks SIGINT and SIGTERM, so it is cleared
    // for the child.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(input, 0);
    ::dup2(out[1], 1);
    ::close_range(3, ~0u, 0);
    const rlimit cpuLimit{cpu, cpu + 1}; // SIGXCPU at the first, SIGKILL at the second
    ::setrlimit(RLIMIT_CPU, &cpuLimit);
    // Past this limit allocations fail, which verifyMain reports as kOutOfMemory.
    if (kAddressLimitWorks) limit(RLIMIT_AS, limits.memoryBytes);
    limit(RLIMIT_FSIZE, 64u << 20);
    limit(RLIMIT_NOFILE, 64);
    limit(RLIMIT_CORE, 0);
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  ::close(input);
  ::close(out[1]);

  std::string reply;
  bool late = false;
  const auto deadline = started + std::chrono::duration<double>(limits.wallSeconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    // Waits at most a second at a time; a timeout just goes round to the deadline check.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the pipe: the child has closed its output, normally by exiting.
    if (n <= 0) break;
    // Output beyond the cap is still read but dropped, so the child does not block on a full pipe.
    if (reply.size() < kMaxVerdictBytes) reply.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (late) ::kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  // wait4 also gives the CPU time of this one child, and collects it so that no zombie remains.
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const double cpuUsed = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  auto measured = [&](SandboxResult r) {
    r.cpuSeconds = cpuUsed;
    r.wallSeconds = wall;
    return r;
  };

  char number[32];
  // Checked first, since the parent's own SIGKILL would otherwise be taken for some other signal.
  if (late) {
    std::snprintf(number, sizeof number, "%.0f", limits.wallSeconds);
    return measured(tooCostly(std::string("it took more than ") + number + " s"));
  }
  if (WIFSIGNALED(status) &&
      (WTERMSIG(status) == SIGXCPU || (WTERMSIG(status) == SIGKILL && cpuUsed >= cpu))) {
    std::snprintf(number, sizeof number, "%.0f", limits.cpuSeconds);
    return measured(tooCostly(std::string("it took more than ") + number + " s of CPU time"));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemory)
    return measured(
        tooCostly("it needed more than " + std::to_string(limits.memoryBytes >> 20) + " MiB of memory"));
  // A failed exec ends up here too, as status 127.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return measured(failed(WIFSIGNALED(status)
                               ? "the verifier was stopped by signal " + std::to_string(WTERMSIG(status))
                               : "the verifier exited with status " + std::to_string(WEXITSTATUS(status))));
  try {
    SandboxResult r;
    r.kind = SandboxResult::Kind::Done;
    r.verdict = Verdict::fromJson(parseJson(reply));
    return measured(r);
  } catch (const JsonError& e) {
    return measured(failed("the verifier's answer cannot be read: " + e.where + ": " + e.problem));
  }
}

// The child's side: reads the recording from standard input and prints one verdict. A rejection
// also exits with 0, because the verdict was delivered; other statuses mean there is none to
// trust.
int verifyMain(const std::string& assetsDir) {
  try {
    std::string text;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) {
      text.append(buf, n);
      // Checked while reading, so oversized input is turned down without being held in full.
      if (text.size() > kMaxSubmissionBytes) {
        std::cout << Verdict::rejected("the recording is larger than a submission may be")
                         .toJson()
                         .dump(-1, ' ', false, Json::error_handler_t::replace)
                  << "\n";
        return 0;
      }
    }
    ComponentRegistry registry;
    registerGameComponents(registry);
    // The replace handler swaps invalid UTF-8 in the verdict for a substitute character, where the
    // default would throw.
    std::cout << verifyRecording(text, registry, assetsDir)
                     .toJson()
                     .dump(-1, ' ', false, Json::error_handler_t::replace)
              << "\n";
    std::cout.flush();
    // After the flush the stream shows whether the verdict was really written.
    return std::cout ? 0 : 1;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

} // namespace velora::board
