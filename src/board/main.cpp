// velora-board: the daily run's board. The server and its workers, the
// workers alone, the schema, the verifier a worker runs in a child, and the
// client that submits a recording.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "board/client.h"
#include "board/sandbox.h"
#include "board/server.h"
#include "board/worker.h"
#include "platform/assets.h"
#include "platform/sqlite_store.h"

namespace {

using namespace velora::board;

// Filled by the command line in main. The subcommands share one object, and each reads just the
// fields it needs; the values here are the defaults when an option is not given.
struct Options {
  std::string db;
  std::string listen = "127.0.0.1:8080";
  std::string assetsDir;
  int workers = 2;
  int leaseSeconds = 150;
  double cpuSeconds = 60, wallSeconds = 120;
  int memoryMiB = 1024;
  ServerOptions server;
  // submit
  std::string url, file, keyDir, name;
  bool wait = false;
};

// Returns the exit status 1, so that callers can report and leave with one `return fail(...)`.
int fail(const std::string& what) {
  std::cerr << "velora-board: " << what << "\n";
  return 1;
}

// The running executable's own path, or empty when the link cannot be read. Workers get it as
// their program, since the `verify` subcommand lives in this same binary.
std::string programPath() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// SIGINT and SIGTERM end the program through `stop`, from a thread of its own.
void blockStopSignals(sigset_t& set) {
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Threads started later inherit this mask, so it has to be set before any of them exists;
  // otherwise a signal could end the process in a thread that does not block it, without a clean
  // stop.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Writing to a connection the other side has closed then returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
}

// True when the program runs with root's effective user id and the caller must give up; the
// message has been printed by then.
bool refuseRoot() {
  if (::geteuid() != 0) return false;
  std::cerr << "velora-board: will not run as root; run it as an unprivileged user\n";
  return true;
}

// Starts o.workers threads, none when it is 0. The caller must set `stop` and join them before
// `store` and `stop` go out of scope, because the threads hold references to both.
std::vector<std::thread> startWorkers(Store& store, const Options& o, const std::string& assets,
                                      const std::atomic<bool>& stop) {
  std::vector<std::thread> threads;
  for (int i = 0; i < o.workers; ++i) {
    WorkerOptions w;
    // The process id and a number from 1 tell workers apart, as in "worker 4242/1", also between
    // processes on one machine.
    w.name = "worker " + std::to_string(::getpid()) + "/" + std::to_string(i + 1);
    w.program = programPath();
    w.assetsDir = assets;
    // Shifting by 20 turns MiB into bytes: 1024 becomes 1073741824.
    w.limits = {o.cpuSeconds, o.wallSeconds, static_cast<std::size_t>(o.memoryMiB) << 20};
    w.lease = std::chrono::seconds(o.leaseSeconds);
    // `w` is captured by copy because it ends with this turn of the loop, while the thread lives
    // on.
    threads.emplace_back([&store, w, &stop] { Worker(store, w).run(stop); });
  }
  return threads;
}

// With `wait`, a database that cannot be reached yet is waited for (a board
// starting with its database, or while it restarts).
bool migrateOrSay(const std::string& db, bool wait = false) {
  // `told` turns true after the first try, so the waiting message appears once although a new try
  // follows every second.
  for (bool told = false;; told = true) {
    try {
      for (int v : migrate(db)) std::cerr << "velora-board: schema version " << v << " applied\n";
      return true;
    } catch (const DatabaseUnavailable& e) {
      if (!wait) {
        fail(e.what());
        return false;
      }
      if (!told) std::cerr << "velora-board: " << e.what() << "; waiting for it\n";
      std::this_thread::sleep_for(std::chrono::seconds(1));
    } catch (const std::exception& e) {
      // Any other error ends the attempt even with `wait`; only an unavailable database is worth
      // trying again.
      fail(std::string("the schema: ") + e.what());
      return false;
    }
  }
}

// Runs the `serve` subcommand when `http` is true and `work` when not; the two differ only in
// whether a BoardServer exists. The order matters: block signals, migrate, open the store, bind,
// and only then start threads. Returns the exit status once a stop signal has come and the threads
// are joined.
int serveOrWork(const Options& o, bool http) {
  if (refuseRoot()) return 1;
  std::string assets;
  try {
    assets = velora::findAssets(o.assetsDir);
  } catch (const velora::AssetsNotFound& e) {
    return fail(e.what());
  }
  // A lease that ran out during a verification would let another worker take the same run, so a
  // fifth is added as margin. The defaults pass, 120 * 1.2 = 144 against 150; a limit of 130 needs
  // 156 and is refused.
  if (o.wallSeconds * 1.2 > o.leaseSeconds)
    return fail("--lease must be longer than the verification's deadline");
  sigset_t signals;
  blockStopSignals(signals);
  if (!migrateOrSay(o.db, true)) return 1;

  ServerOptions so = o.server;
  // The last colon splits host from port, so colons inside the host stay with it.
  const std::size_t colon = o.listen.rfind(':');
  if (colon == std::string::npos) return fail("--listen: expected HOST:PORT");
  so.host = o.listen.substr(0, colon);
  try {
    so.port = std::stoi(o.listen.substr(colon + 1));
  } catch (const std::exception&) {
    return fail("--listen: expected HOST:PORT");
  }
  // HTTP threads and workers share this one store, so its size counts both.
  Store store(o.db, static_cast<std::size_t>(so.threads + o.workers));
  std::unique_ptr<BoardServer> server;
  if (http) {
    server = std::make_unique<BoardServer>(store, so);
    std::string error;
    // Bound before any thread starts, so a port in use can be reported with a plain return and
    // nothing to join.
    if (!server->bind(error)) return fail(error);
    // The port comes from the server, not from the option, because port 0 lets the system choose
    // one.
    std::cout << "velora-board: serving http://" << so.host << ":" << server->port() << "/" << std::endl;
  }
  std::atomic<bool> stop{false};
  // sigwait takes the blocked signal in an ordinary thread, which may call stop(); a signal
  // handler could not do so freely. `stop` is set first, so the workers see it however long the
  // server takes to end.
  std::thread signalThread([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    stop = true;
    if (server) server->stop();
  });
  std::vector<std::thread> workers = startWorkers(store, o, assets, stop);
  if (server) {
    server->serve();
  } else {
    std::cerr << "velora-board: " << o.workers << " workers verifying\n";
  }
  // serve() may have ended by itself: the signal thread is then still waiting.
  if (server && !stop) ::kill(::getpid(), SIGTERM);
  // Without a server this join is where the main thread waits for a signal. After it, `stop` is
  // true, so the workers have been told to end before they are joined.
  signalThread.join();
  for (std::thread& t : workers) t.join();
  return 0;
}

// Signs and sends one recording and prints its id. The exit status is 0 when the board accepted it
// or, with --wait, when the verdict is "verified"; otherwise it is 1.
int submit(const Options& o) {
  std::string recording;
  if (!readFile(o.file, recording)) return fail(o.file + ": cannot be read");
  Identity who;
  try {
    // On first use this makes the key, and a given name is stored with it even if the submission
    // fails later.
    who = loadIdentity(o.keyDir.empty() ? velora::defaultDataDir() : o.keyDir, o.name);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  SubmitResult r;
  try {
    r = submitRun(o.url, who, recording);
  } catch (const std::invalid_argument& e) {
    return fail(o.file + ": " + e.what());
  }
  if (!r.sent) return fail(r.error);
  // Only 202 means the run was taken; any other status is shown with the board's own reason.
  if (r.httpStatus != 202)
    return fail(o.file + ": the board refused it (" + std::to_string(r.httpStatus) + "): " + r.error);
  // Printed before any waiting, so the id is known even if no verdict comes.
  std::cout << r.id << std::endl;
  if (!o.wait) return 0;
  // Until a verdict: every half second, for at most ten minutes.
  for (int i = 0; i < 1200; ++i) {
    if (const auto body = runStatus(o.url, r.id)) {
      // With exceptions turned off, text that is not JSON gives a discarded value. It fails
      // is_object below, and the loop tries again, as it does when runStatus returns nothing.
      const velora::Json j = velora::Json::parse(*body, nullptr, false);
      // An object without a status counts as an answer too: "" differs from "queued", so it is
      // printed and the exit status is 1.
      if (j.is_object() && j.value("status", "") != "queued") {
        std::cout << j.dump() << std::endl;
        return j.value("status", "") == "verified" ? 0 : 1;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return fail(r.id + ": no verdict after ten minutes");
}

} // namespace

// Declares the subcommands and their options, parses the arguments into `o`, then runs the chosen
// subcommand and returns its exit status.
int main(int argc, char** argv) {
  CLI::App app("velora-board: the daily run's board, whose every score is proved by replaying the run");
  app.set_version_flag("--version", "velora-board " VELORA_VERSION);
  // Exactly one subcommand must be given, which the dispatch after parsing relies on.
  app.require_subcommand(1);
  Options o;
  // Read before the arguments are parsed, so that --db replaces it.
  if (const char* db = std::getenv("VELORA_BOARD_DB")) o.db = db;

  // Adds the same option to several subcommands, all bound to the one field in `o`.
  auto dbOption = [&](CLI::App* c) {
    c->add_option("--db", o.db,
                  "PostgreSQL connection string (else $VELORA_BOARD_DB, else libpq's defaults)");
  };
  auto workerOptions = [&](CLI::App* c) {
    // With 0 workers, `serve` takes runs but leaves verifying them to other processes.
    c->add_option("--workers", o.workers, "Verifying workers in this process")->check(CLI::Range(0, 256));
    c->add_option("--assets-dir", o.assetsDir, "The game's assets");
    // The ranges here check each option alone; serveOrWork compares the lease with the wall limit.
    c->add_option("--lease", o.leaseSeconds, "Seconds a worker holds a run before it is taken again")
        ->check(CLI::Range(2, 86400));
    c->add_option("--cpu-limit", o.cpuSeconds, "CPU seconds one verification may take")
        ->check(CLI::Range(1.0, 3600.0));
    c->add_option("--wall-limit", o.wallSeconds, "Real seconds one verification may take")
        ->check(CLI::Range(1.0, 7200.0));
    c->add_option("--memory-limit", o.memoryMiB, "MiB of memory one verification may take")
        ->check(CLI::Range(64, 65536));
  };

  CLI::App* serve = app.add_subcommand("serve", "Serve the board (and verify runs), until interrupted");
  dbOption(serve);
  workerOptions(serve);
  serve->add_option("--listen", o.listen, "HOST:PORT to serve on (port 0: any free one)");
  serve->add_option("--submits-per-key", o.server.submitsPerKey,
                    "Submissions a minute per player (0: no limit)");
  serve->add_option("--submits-per-address", o.server.submitsPerAddress,
                    "Submissions a minute per client address (0: no limit)");
  serve->add_option("--reads-per-address", o.server.readsPerAddress,
                    "Other requests a minute per client address (0: no limit)");
  serve->add_option("--grace", o.server.graceSeconds, "Seconds after its day that a daily run is still taken")
      ->check(CLI::Range(0, 86400));
  serve->add_option("--threads", o.server.threads, "Threads answering requests")->check(CLI::Range(1, 1024));

  CLI::App* work = app.add_subcommand("work", "Verify queued runs, until interrupted");
  dbOption(work);
  workerOptions(work);

  CLI::App* migrateCmd = app.add_subcommand("migrate", "Bring the database's schema up to date");
  dbOption(migrateCmd);

  CLI::App* submitCmd =
      app.add_subcommand("submit", "Sign a daily run's recording and submit it; prints its id");
  submitCmd->add_option("URL", o.url, "The board, http://HOST:PORT")->required();
  submitCmd->add_option("FILE", o.file, "The recording (velora --daily --record FILE)")->required();
  submitCmd->add_option("--key-dir", o.keyDir,
                        "Where the player's key is kept (else the game's data directory)");
  submitCmd->add_option("--name", o.name, "The name to show on the board (kept with the key)");
  submitCmd->add_flag("--wait", o.wait, "Wait for the verdict and print it (exit 1 when rejected)");

  // verifyInChild starts the program with this subcommand and --assets-dir, the recording on
  // standard input, so these names and the output must match what it expects.
  CLI::App* verify =
      app.add_subcommand("verify", "Verify a recording from standard input; prints the verdict");
  verify->add_option("--assets-dir", o.assetsDir, "The game's assets");

  // The macro returns from main itself on a parse error, and also after --help or --version.
  CLI11_PARSE(app, argc, argv);

  if (*serve) return serveOrWork(o, true);
  if (*work) return serveOrWork(o, false);
  // Without `wait`, an unreachable database is an error at once here, unlike in serveOrWork.
  if (*migrateCmd) return migrateOrSay(o.db) ? 0 : 1;
  if (*submitCmd) return submit(o);
  // The other subcommands have returned by now, so this one is `verify`.
  try {
    return verifyMain(velora::findAssets(o.assetsDir));
  } catch (const velora::AssetsNotFound& e) {
    return fail(e.what());
  }
}
