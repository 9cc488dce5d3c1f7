/*
 * Keeps players, runs and verdicts in PostgreSQL, and hands queued runs to workers. The Store
 * methods run their SQL through withConnection, which borrows a connection from the pool, retries
 * once after a lost one and turns an outage into DatabaseUnavailable. A run enters by submit(),
 * goes out by take() under a fresh lease number, and comes back by finish() with a verdict or by
 * release() to the queue. The lease number, compared inside the UPDATE, is what keeps a late
 * worker from overwriting a newer holder's work. migrate() works on a connection of its own and
 * must have built the schema before the rest can run.
 */
#include "board/store.h"

#include <pqxx/pqxx>

#include "board/hex.h"

namespace velora::board {

// Defined here so that the header need not include pqxx.
struct DbConnection {
  explicit DbConnection(const std::string& conninfo) : c(conninfo) {}
  pqxx::connection c;
};

namespace {

// Version N is kMigrations[N - 1]. Append; never edit one that has shipped.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players (
  public_key text PRIMARY KEY CHECK (public_key ~ '^[0-9a-f]{64}$'),
  name text NOT NULL,
  first_seen timestamptz NOT NULL DEFAULT now(),
  last_seen timestamptz NOT NULL DEFAULT now()
);
CREATE SEQUENCE leases;
CREATE TABLE runs (
  id text PRIMARY KEY CHECK (id ~ '^[0-9a-f]{32}$'),
  public_key text NOT NULL REFERENCES players,
  name text NOT NULL,
  day date NOT NULL,
  recording text NOT NULL,
  signature text NOT NULL,
  address text NOT NULL,
  submitted_at timestamptz NOT NULL DEFAULT clock_timestamp(),
  status text NOT NULL DEFAULT 'queued' CHECK (status IN ('queued', 'running', 'verified', 'rejected')),
  lease bigint,
  lease_until timestamptz,
  attempts integer NOT NULL DEFAULT 0,
  failures integer NOT NULL DEFAULT 0,
  reason text,
  score bigint, distance bigint, coins bigint, jet integer, controls integer,
  seconds double precision, frames bigint,
  decided_at timestamptz
);
CREATE INDEX runs_waiting ON runs (submitted_at) WHERE status IN ('queued', 'running');
CREATE INDEX runs_daily ON runs (day, score DESC) WHERE status = 'verified';
CREATE INDEX runs_best ON runs (score DESC) WHERE status = 'verified';
-- One verdict a run, whoever decided it: a run never counts twice.
CREATE TABLE verdicts (
  run_id text NOT NULL UNIQUE REFERENCES runs,
  lease bigint,
  status text NOT NULL,
  worker text NOT NULL,
  cpu_seconds double precision NOT NULL,
  wall_seconds double precision NOT NULL,
  at timestamptz NOT NULL DEFAULT clock_timestamp()
);
)sql",
};

// Any lock number, the same in every process of the board.
constexpr long long kMigrationLock = 0x76656c6f7261;

// A failure of the connection rather than of the query: the server went away
// (08: connection exceptions, 57: the administrator shut it down).
bool connectionLost(const pqxx::sql_error& e) {
  // The first two characters of an SQLSTATE are its class: 08006 and 57P01 count as a lost
  // connection, while 23505, a duplicate key, is an error of the query and is passed on.
  const std::string state = e.sqlstate();
  return state.rfind("08", 0) == 0 || state.rfind("57", 0) == 0;
}

std::optional<std::int64_t> optionalWhole(const pqxx::field& f) {
  if (f.is_null()) return std::nullopt;
  return f.as<std::int64_t>();
}

// Reads the columns by position, so their order here and in the outer SELECT of boardQuery must
// change together.
std::vector<BoardEntry> entries(const pqxx::result& r) {
  std::vector<BoardEntry> out;
  for (const auto& row : r)
    out.push_back({row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(),
                   row[3].as<std::int64_t>(), row[4].as<std::int64_t>(), row[5].as<std::int64_t>(),
                   row[6].as<int>(), row[7].as<int>(), row[8].as<std::string>()});
  return out;
}

// Each player's best verified run among those `where` admits, best first.
std::string boardQuery(const std::string& where) {
  // DISTINCT ON keeps the first row of each player in the inner order: the highest score and,
  // among equals, the earliest submitted. Ranks are given before LIMIT cuts the list, and equal
  // scores share one: 900, 700, 700, 500 rank 1, 2, 2, 4. The name is the player's current one,
  // not the one sent with the run. `where` is pasted into the SQL, so it must be fixed text; its
  // values go in as parameters from $2 on, $1 being the limit.
  return "SELECT rank() OVER (ORDER BY score DESC), name, id, score, distance, coins, jet, controls, "
         "day::text "
         "FROM (SELECT DISTINCT ON (r.public_key) r.id, p.name, r.score, r.distance, r.coins, r.jet, "
         "r.controls, "
         "r.day, r.submitted_at FROM runs r JOIN players p USING (public_key) "
         "WHERE r.status = 'verified' " +
         where +
         " ORDER BY r.public_key, r.score DESC, r.submitted_at) best "
         "ORDER BY score DESC, submitted_at LIMIT $1";
}

} // namespace

// A size of 0 is raised to 1, as acquire() would otherwise wait forever.
ConnectionPool::ConnectionPool(std::string conninfo, std::size_t size)
    : conninfo_(std::move(conninfo)), size_(std::max<std::size_t>(size, 1)) {}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<DbConnection> c)
    : pool_(&pool), c_(std::move(c)) {}

// Frees the slot whether or not the connection survived. After broken() there is nothing to put
// back, but out_ must still go down, or the pool would shrink with each lost connection. The pool
// has to outlive its leases.
ConnectionPool::Lease::~Lease() {
  if (!pool_) return;
  std::lock_guard lock(pool_->mutex_);
  if (c_) pool_->idle_.push_back(std::move(c_));
  --pool_->out_;
  pool_->freed_.notify_one();
}

void ConnectionPool::Lease::broken() { c_.reset(); }

ConnectionPool::Lease ConnectionPool::acquire() {
  std::unique_lock lock(mutex_);
  // out_ counts the connections lent or being opened, not the idle ones. With a size of 2 and both
  // lent, a third caller sleeps here, without a time limit, until a lease ends.
  freed_.wait(lock, [&] { return out_ < size_; });
  ++out_;
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
  }
  // Connecting can be slow, so it happens without the lock and other threads can go on borrowing
  // and returning. The slot was already counted above, so the pool cannot grow past its size
  // meanwhile.
  lock.unlock();
  try {
    return Lease(*this, std::make_unique<DbConnection>(conninfo_));
  } catch (const std::exception& e) {
    // No Lease exists to give the slot back, so it is done by hand, and a waiting thread is woken
    // to try in its turn.
    lock.lock();
    --out_;
    freed_.notify_one();
    throw DatabaseUnavailable(std::string("the database cannot be reached: ") + e.what());
  }
}

int latestSchemaVersion() { return static_cast<int>(std::size(kMigrations)); }

std::vector<int> migrate(const std::string& conninfo) {
  std::vector<int> applied;
  try {
    pqxx::connection c(conninfo);
    pqxx::work w(c);
    // Held until the transaction ends. A second process waits here and then reads the version the
    // first one committed, so it finds nothing left to apply.
    w.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    w.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, "
           "applied_at timestamptz NOT NULL DEFAULT now())");
    const int current = w.exec("SELECT coalesce(max(version), 0) FROM schema_migrations")[0][0].as<int>();
    // An older program must not run against a schema it does not know.
    if (current > latestSchemaVersion())
      throw std::runtime_error("the database's schema is version " + std::to_string(current) +
                               ", newer than this velora-board knows (" +
                               std::to_string(latestSchemaVersion()) + ")");
    // On a new database current is 0, so this starts with version 1, which is kMigrations[0]. All
    // versions go in one transaction with their records: if one fails, none is applied.
    for (int v = current + 1; v <= latestSchemaVersion(); ++v) {
      w.exec(kMigrations[v - 1]);
      w.exec_params("INSERT INTO schema_migrations (version) VALUES ($1)", v);
      applied.push_back(v);
    }
    w.commit();
  } catch (const pqxx::broken_connection& e) {
    throw DatabaseUnavailable(std::string("the database cannot be reached: ") + e.what());
  } catch (const pqxx::sql_error& e) {
    if (connectionLost(e))
      throw DatabaseUnavailable(std::string("the database cannot be reached: ") + e.what());
    // An error in the SQL itself is passed on unchanged, since trying again later would not help.
    throw;
  }
  return applied;
}

Store::Store(std::string conninfo, std::size_t connections) : pool_(std::move(conninfo), connections) {}

// Runs `f` on a connection of the pool; a connection found broken is
// dropped and the work tried once more on a new one.
template <class F> auto Store::withConnection(F&& f) {
  // `f` may run twice, so it has to open its own transaction and commit it, and must not leave
  // effects outside the database that a second run would repeat. The first loss of a connection
  // leads round the loop again; the second is reported as DatabaseUnavailable.
  for (int attempt = 0;; ++attempt) {
    auto lease = pool_.acquire();
    try {
      return f((*lease).c);
    } catch (const pqxx::broken_connection& e) {
      lease.broken();
      if (attempt > 0) throw DatabaseUnavailable(e.what());
    } catch (const pqxx::in_doubt_error& e) {
      // The connection went during the commit, so the work may or may not have been done. It is
      // not repeated here; the caller has to decide.
      lease.broken();
      throw DatabaseUnavailable(e.what());
    } catch (const pqxx::sql_error& e) {
      // An ordinary query error says nothing against the connection, which goes back to the pool.
      // The handler for pqxx::failure must stay last, being the base class of those before it.
      if (!connectionLost(e)) throw;
      lease.broken();
      if (attempt > 0) throw DatabaseUnavailable(e.what());
    } catch (const pqxx::failure& e) {
      // No result at all for a statement, with libpq's own words ("server
      // closed the connection unexpectedly") while the connection still
      // counts as open: the database went away under it.
      lease.broken();
      if (attempt > 0) throw DatabaseUnavailable(e.what());
    }
  }
}

Accepted Store::submit(const Submission& s, const std::string& address, const std::string& closed) {
  const std::string key = toHex(s.publicKey.data(), s.publicKey.size());
  return withConnection([&](pqxx::connection& c) {
    pqxx::work w(c);
    // The player comes first because runs refers to players. A known key takes the newest name,
    // which then shows on the boards for older runs too.
    w.exec_params("INSERT INTO players (public_key, name) VALUES ($1, $2) ON CONFLICT (public_key) "
                  "DO UPDATE SET name = EXCLUDED.name, last_seen = now()",
                  key, s.name);
    // With $8 empty the run is queued, with no reason and no time of decision; otherwise it is
    // rejected on the spot. For an id already stored nothing is inserted and no row is returned,
    // which is how a repeated submission is told from a new one.
    const pqxx::result r = w.exec_params(
        "INSERT INTO runs (id, public_key, name, day, recording, signature, address, status, reason, "
        "decided_at) "
        "VALUES ($1, $2, $3, $4::date, $5, $6, $7, CASE WHEN $8 = '' THEN 'queued' ELSE 'rejected' END, "
        "NULLIF($8, ''), CASE WHEN $8 = '' THEN NULL ELSE now() END) ON CONFLICT (id) DO NOTHING RETURNING "
        "status",
        s.id, key, s.name, sim::formatDate(s.date), s.recording,
        toHex(s.signature.data(), s.signature.size()), address, closed);
    Accepted a{s.id, "", false};
    if (!r.empty()) {
      a.status = r[0][0].as<std::string>();
      // A run rejected on arrival is never taken by a worker, so its verdict is recorded here,
      // without a lease and at no cost, in the same transaction as the run.
      if (!closed.empty())
        w.exec_params("INSERT INTO verdicts (run_id, status, worker, cpu_seconds, wall_seconds) "
                      "VALUES ($1, 'rejected', 'server', 0, 0)",
                      s.id);
    } else {
      // The first submission stands: a repeat by the same player just learns its present status,
      // and one under another key is marked so that the server can refuse it.
      const pqxx::row old = w.exec_params1("SELECT public_key, status FROM runs WHERE id = $1", s.id);
      a.otherPlayer = old[0].as<std::string>() != key;
      a.status = old[1].as<std::string>();
    }
    w.commit();
    // Clients are not told of leases; to them a run is queued until it is decided.
    if (a.status == "running") a.status = "queued";
    return a;
  });
}

std::optional<RunStatus> Store::status(const std::string& id) {
  return withConnection([&](pqxx::connection& c) -> std::optional<RunStatus> {
    pqxx::read_transaction w(c);
    // The rank is one more than the number of other players whose best verified score that day is
    // higher. With others at 900, 700 and 700, a run of 700 ranks 2, since ties do not count
    // against it. The player's own better runs are left out, and a run that is not verified gets
    // null.
    const pqxx::result r = w.exec_params(
        "SELECT r.status, coalesce(r.reason, ''), r.day::text, p.name, r.score, r.distance, r.coins, r.jet, "
        "r.controls, CASE WHEN r.status = 'verified' THEN (SELECT 1 + count(*) FROM (SELECT max(o.score) AS "
        "best "
        "FROM runs o WHERE o.status = 'verified' AND o.day = r.day AND o.public_key <> r.public_key "
        "GROUP BY o.public_key) b WHERE b.best > r.score) END "
        "FROM runs r JOIN players p USING (public_key) WHERE r.id = $1",
        id);
    if (r.empty()) return std::nullopt;
    const pqxx::row row = r[0];
    RunStatus s;
    s.id = id;
    s.status = row[0].as<std::string>();
    if (s.status == "running") s.status = "queued";
    s.reason = row[1].as<std::string>();
    s.date = row[2].as<std::string>();
    s.name = row[3].as<std::string>();
    s.score = optionalWhole(row[4]);
    s.distance = optionalWhole(row[5]);
    s.coins = optionalWhole(row[6]);
    if (!row[7].is_null()) s.jet = row[7].as<int>();
    if (!row[8].is_null()) s.controls = row[8].as<int>();
    s.rank = optionalWhole(row[9]);
    return s;
  });
}

std::vector<BoardEntry> Store::daily(const std::string& date, int limit) {
  return withConnection([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    // boardQuery uses $1 for the limit, so it is bound before the date.
    return entries(w.exec_params(boardQuery("AND r.day = $2::date"), limit, date));
  });
}

std::vector<BoardEntry> Store::allTime(int limit) {
  return withConnection([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    return entries(w.exec_params(boardQuery(""), limit));
  });
}

// Two statements in one transaction: first the runs past their limits are rejected with a verdict,
// then the oldest of the rest is taken. With maxAttempts 3, a run on its third lease is left alone
// while the lease lasts; once it lapses, the next take() by any worker rejects the run.
std::optional<Job> Store::take(std::chrono::seconds lease, int maxAttempts, int maxFailures) {
  return withConnection([&](pqxx::connection& c) -> std::optional<Job> {
    pqxx::work w(c);
    // A run whose verification keeps stopping half way (its lease lapsing,
    // or its child failing) is given up with why.
    w.exec_params(
        "WITH gone AS (UPDATE runs SET status = 'rejected', decided_at = now(), lease_until = NULL, "
        "reason = CASE WHEN failures >= $2 THEN 'the verifier failed on it ' || failures || ' times' "
        "ELSE 'its verification was started ' || attempts || ' times and never finished' END "
        "WHERE id IN (SELECT id FROM runs WHERE (status = 'queued' OR (status = 'running' AND "
        "lease_until < now())) AND (attempts >= $1 OR failures >= $2) FOR UPDATE SKIP LOCKED) "
        "RETURNING id, lease) "
        "INSERT INTO verdicts (run_id, lease, status, worker, cpu_seconds, wall_seconds) "
        "SELECT id, lease, 'rejected', 'queue', 0, 0 FROM gone",
        maxAttempts, maxFailures);
    // SKIP LOCKED lets workers asking at the same moment pass over each other's row instead of
    // waiting for it. Each take draws a new number from the sequence, which makes the previous
    // holder's lease worthless, and counts as an attempt at once, so a worker that dies is counted
    // too.
    const pqxx::result r = w.exec_params(
        "WITH next AS (SELECT id FROM runs WHERE (status = 'queued' OR (status = 'running' AND lease_until < "
        "now())) "
        "AND attempts < $2 AND failures < $3 ORDER BY submitted_at FOR UPDATE SKIP LOCKED LIMIT 1) "
        "UPDATE runs r SET status = 'running', lease = nextval('leases'), "
        "lease_until = now() + $1 * interval '1 second', attempts = r.attempts + 1 "
        "FROM next WHERE r.id = next.id RETURNING r.id, r.recording, r.lease, r.attempts",
        static_cast<long long>(lease.count()), maxAttempts, maxFailures);
    // Committed before looking at the result, so that the rejections above are kept even when
    // there is no run to take.
    w.commit();
    if (r.empty()) return std::nullopt;
    return Job{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::int64_t>(),
               r[0][3].as<int>()};
  });
}

bool Store::finish(const Job& job, const Verdict& v, const Effort& effort) {
  return withConnection([&](pqxx::connection& c) {
    pqxx::work w(c);
    const std::string status = v.verified ? "verified" : "rejected";
    // The lease number decides, not the clock: a worker past its time may still finish if nobody
    // took the run since. If the run went from lease 7 to lease 8, the holder of 7 matches no row.
    const pqxx::result r =
        v.verified
            ? w.exec_params(
                  "UPDATE runs SET status = 'verified', reason = NULL, score = $3, distance = $4, "
                  "coins = $5, jet = $6, controls = $7, seconds = $8, frames = $9, decided_at = now(), "
                  "lease_until = NULL WHERE id = $1 AND lease = $2 AND status = 'running'",
                  job.id, job.lease, v.score, v.distance, v.coins, v.jet, v.controls, v.seconds, v.frames)
            : w.exec_params("UPDATE runs SET status = 'rejected', reason = $3, decided_at = now(), "
                            "lease_until = NULL WHERE id = $1 AND lease = $2 AND status = 'running'",
                            job.id, job.lease, v.reason);
    // Nothing was changed, so leaving without a commit loses nothing.
    if (r.affected_rows() != 1) return false;
    // Written in the same transaction as the run's new status, so neither is stored without the
    // other.
    w.exec_params("INSERT INTO verdicts (run_id, lease, status, worker, cpu_seconds, wall_seconds) "
                  "VALUES ($1, $2, $3, $4, $5, $6)",
                  job.id, job.lease, status, effort.worker, effort.cpuSeconds, effort.wallSeconds);
    w.commit();
    return true;
  });
}

void Store::release(const Job& job) {
  withConnection([&](pqxx::connection& c) {
    pqxx::work w(c);
    // Has no effect when the run was taken again meanwhile. submitted_at stays as it was, so the
    // run keeps its place in the queue and may be the next one taken; the count of failures is
    // what ends this, through the limit in take().
    w.exec_params("UPDATE runs SET status = 'queued', lease_until = NULL, failures = failures + 1 "
                  "WHERE id = $1 AND lease = $2 AND status = 'running'",
                  job.id, job.lease);
    w.commit();
    return 0;
  });
}

} // namespace velora::board
