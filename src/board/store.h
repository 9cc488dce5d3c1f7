#pragma once
// The board's data in PostgreSQL: players, the queue of runs, the verdicts
// and the boards. Every query takes its values as bound parameters. Several
// server and worker processes share one database: a run is taken by one
// worker at a time under a lease (FOR UPDATE SKIP LOCKED), its verdict is
// written only by the holder of the lease it was taken with, and a lease that
// runs out (a worker killed, a machine gone) puts the run back in the queue.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/submission.h"
#include "board/verify.h"

namespace velora::board {

struct DbConnection; // a pqxx connection

// The database cannot be reached now (down, restarting): try again later.
struct DatabaseUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A few connections, shared by the threads of one process; a broken one is
// dropped and the next use connects again.
class ConnectionPool {
public:
  ConnectionPool(std::string conninfo, std::size_t size);
  ~ConnectionPool();

  class Lease {
  public:
    Lease(ConnectionPool& pool, std::unique_ptr<DbConnection> c);
    Lease(Lease&&) = default;
    ~Lease();
    DbConnection& operator*() { return *c_; }
    void broken(); // drops the connection

  private:
    ConnectionPool* pool_;
    std::unique_ptr<DbConnection> c_;
  };
  Lease acquire(); // throws DatabaseUnavailable

private:
  std::string conninfo_;
  std::size_t size_, out_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<DbConnection>> idle_;
};

// The schema's versions, applied in order, each once (schema_migrations).
int latestSchemaVersion();
// Brings the database up to the latest version; several processes may start
// at once (an advisory lock makes them take turns). Returns the versions
// applied now.
std::vector<int> migrate(const std::string& conninfo);

struct Accepted {
  std::string id;
  std::string status;
  bool otherPlayer = false; // the same run was submitted before under another key
};

struct RunStatus {
  std::string id, status, reason, date, name;
  std::optional<std::int64_t> score, distance, coins, rank;
  std::optional<int> jet, controls;
};

struct BoardEntry {
  std::int64_t rank = 0;
  std::string name, id;
  std::int64_t score = 0, distance = 0, coins = 0;
  int jet = 0, controls = 0;
  std::string date;
};

struct Job {
  std::string id;
  std::string recording;
  std::int64_t lease = 0;
  int attempts = 0;
};

// How a verification went, for the record of verdicts.
struct Effort {
  std::string worker;
  double cpuSeconds = 0, wallSeconds = 0;
};

class Store {
public:
  Store(std::string conninfo, std::size_t connections);

  // Queues a checked submission; `closed` (not empty) rejects it at once
  // with that reason. Throws DatabaseUnavailable.
  Accepted submit(const Submission& s, const std::string& address, const std::string& closed);
  std::optional<RunStatus> status(const std::string& id);
  std::vector<BoardEntry> daily(const std::string& date, int limit);
  std::vector<BoardEntry> allTime(int limit);

  // The oldest queued run, or one whose lease ran out, under a new lease of
  // `lease`. Runs taken `maxAttempts` times without a verdict, or given back
  // `maxFailures` times, are rejected.
  std::optional<Job> take(std::chrono::seconds lease, int maxAttempts, int maxFailures);
  // Writes the verdict when `job`'s lease is still the run's; false when the
  // run was taken again meanwhile (the verdict is then the other holder's).
  bool finish(const Job& job, const Verdict& v, const Effort& effort);
  // Gives the run back to the queue at once: its verifier failed.
  void release(const Job& job);

private:
  template <class F> auto withConnection(F&& f);
  ConnectionPool pool_;
};

} // namespace velora::board
