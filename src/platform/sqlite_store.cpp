#include "platform/sqlite_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_files.h"

namespace velora {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type on purpose: with REAL affinity SQLite
// stores integral reals as integers on disk, which turns -0.0 into 0.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kExpectedLayout = "key TEXT PRIMARY KEY, value";

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// What a failure code means to a reader.
std::string explain(sqlite3* db, int rc, const char* doing) {
  int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB) return "not an SQLite database (" + describe(db, rc) + ")";
  if (primary == SQLITE_CORRUPT) return "the database is damaged (" + describe(db, rc) + ")";
  if (isBusy(rc)) return "another program is writing to it (" + describe(db, rc) + ")";
  if (primary == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE)
    return "the disk is full (" + describe(db, rc) + ")";
  if (!*doing) return describe(db, rc);
  return std::string(doing) + ": " + describe(db, rc);
}

std::string formatDouble(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}

// The column as a float, or why it cannot be one.
std::optional<float> decodeValue(sqlite3_stmt* stmt, int col, std::string& why) {
  switch (sqlite3_column_type(stmt, col)) {
  case SQLITE_INTEGER:
    return static_cast<float>(sqlite3_column_int64(stmt, col));
  case SQLITE_FLOAT: {
    double d = sqlite3_column_double(stmt, col);
    if (!std::isfinite(d)) {
      why = "value " + formatDouble(d) + " is not a finite number";
      return std::nullopt;
    }
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
      why = "value " + formatDouble(d) + " is out of range";
      return std::nullopt;
    }
    return static_cast<float>(d);
  }
  case SQLITE_TEXT: {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    std::string shown(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    why = "value is the text '" + shown + "', not a number";
    return std::nullopt;
  }
  case SQLITE_BLOB:
    why = "value is a blob, not a number";
    return std::nullopt;
  default:
    why = "value is missing (NULL)";
    return std::nullopt;
  }
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col))};
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return ".";
}

// The companions SQLite keeps next to a database; they belong to it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Why the entry at `path` (looked at without following a link) cannot be a
// store file; empty when it can, or when there is none.
std::string unusableEntry(const std::string& path, bool companion) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {}; // none, or opening it will say why
  std::string what = companion ? "its companion " + path + " is " : "";
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    std::string target = fs::read_symlink(path, ec).string();
    return what + "a symbolic link (to " + (ec ? "?" : target) + "), which the store does not follow";
  }
  if (!S_ISREG(st.st_mode)) return what + entryKind(st.st_mode) + ", not a file";
  // SQLite takes a 1-byte file for an empty one (a workaround of its own for
  // one file system) and would write over it.
  if (!companion && st.st_size == 1) return "not an SQLite database (the file is 1 byte long)";
  return {};
}

std::string uriEscaped(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

} // namespace

std::string defaultDataDir(const std::string& override, const Diagnostics& report) {
  std::string dir = override;
  if (dir.empty()) {
    if (const char* v = std::getenv("VELORA_DATA_DIR"); v && *v) dir = v;
  }
  if (dir.empty()) {
    // The XDG rules say a relative value is invalid and to be ignored.
    if (const char* v = std::getenv("XDG_DATA_HOME"); v && v[0] == '/') dir = std::string(v) + "/velora";
  }
  if (dir.empty()) dir = homeDir() + "/.local/share/velora";
  if (std::error_code ec = makePrivateDirectories(dir))
    if (report) report("prefs: " + dir + ": cannot create the data directory: " + ec.message());
  return dir;
}

std::string storePath(const std::string& dir) { return (fs::path(dir) / "prefs.sqlite3").string(); }

SqliteBackend::SqliteBackend(std::string path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {}

SqliteBackend::~SqliteBackend() { closeDb(); }

int SqliteBackend::step(sqlite3_stmt* stmt) const {
  ++storageCalls_;
  return sqlite3_step(stmt);
}

void SqliteBackend::closeDb(bool damaged) {
  // Closing the last connection folds the WAL into the file and deletes it;
  // a damaged file must be moved aside as it is.
  if (db_ && damaged) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_, &select_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  ready_ = false;
}

void SqliteBackend::release() { closeDb(); }

// Runs one statement to the end; `first` gets the first column of the first row.
bool SqliteBackend::exec(const char* sql, std::string* first, std::string& problem, int& code) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
  bool firstRow = true;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = step(stmt);
    if (rc == SQLITE_ROW && firstRow && first) *first = columnText(stmt, 0);
    if (rc == SQLITE_ROW) firstRow = false;
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) return true;
  code = rc;
  problem = explain(db_, rc, sql);
  return false;
}

// Opens the file that is there, never creating one. `readOnlyView`: reads the
// main file alone, for a place where SQLite cannot open its companions.
bool SqliteBackend::openDb(bool readOnlyView, int waitMs, std::string& problem, int& code) {
  closeDb();
  // SQLite's no-follow refuses a link anywhere in the name, and the directory
  // may well be reached through one (it is the user's to place): open the
  // file inside the directory's real name, so that only a link at the file
  // itself is refused.
  const fs::path given(path_);
  std::string openPath = path_;
  std::error_code ec;
  fs::path real = fs::canonical(given.has_parent_path() ? given.parent_path() : fs::path("."), ec);
  if (!ec) openPath = (real / given.filename()).string();
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  if (readOnlyView) {
    openPath = "file:" + uriEscaped(openPath) + "?immutable=1";
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  } else {
    flags |= SQLITE_OPEN_READWRITE; // read-only by itself when the file is
  }
  code = sqlite3_open_v2(openPath.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    problem = (db_ && sqlite3_extended_errcode(db_) == SQLITE_CANTOPEN_SYMLINK)
                  ? "a symbolic link, which the store does not follow"
                  : "cannot open: " + describe(db_, code);
    closeDb();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, waitMs);
  return true;
}

// Whether the open file is the game's store: the game's table and nothing
// else, or nothing yet; marked as the game's, or not marked at all.
SqliteBackend::Kind SqliteBackend::identify(std::string& problem, int& code) {
  std::string mark;
  if (!exec("PRAGMA application_id", &mark, problem, code))
    return isDamage(code) ? Kind::Damaged : Kind::Failed;
  const long id = std::strtol(mark.c_str(), nullptr, 10);
  if (id != 0 && id != kApplicationId) {
    problem = "a database of another program (application id " + mark + "), not the game's store";
    return Kind::Foreign;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr);
  std::string other;
  bool table = false;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = step(stmt);
    if (rc != SQLITE_ROW) break;
    const std::string type = columnText(stmt, 0), name = columnText(stmt, 1);
    if (type == "table" && name == "prefs")
      table = true;
    else if (!(type == "index" && name == "sqlite_autoindex_prefs_1") && other.empty())
      other = type + " " + name;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    code = rc;
    problem = explain(db_, rc, "cannot read the database's layout");
    return isDamage(rc) ? Kind::Damaged : Kind::Failed;
  }
  if (!other.empty()) {
    problem = "an SQLite database of another program (it holds " + other + "), not the game's store";
    return Kind::Foreign;
  }
  hasTable_ = table;
  if (!table) return Kind::Ours; // nothing in it yet

  // Columns as "name TYPE PRIMARY KEY, ...".
  std::string layout;
  rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = step(stmt);
    if (rc != SQLITE_ROW) break;
    if (!layout.empty()) layout += ", ";
    layout += columnText(stmt, 1);
    if (std::string type = columnText(stmt, 2); !type.empty()) layout += " " + type;
    if (sqlite3_column_int(stmt, 5) != 0) layout += " PRIMARY KEY";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    code = rc;
    problem = explain(db_, rc, "cannot read the table layout");
    return isDamage(rc) ? Kind::Damaged : Kind::Failed;
  }
  if (sqlite3_stricmp(layout.c_str(), kExpectedLayout) != 0) {
    problem = "an SQLite database of another program (its table prefs has " + layout + ", the game's has " +
              kExpectedLayout + "), not the game's store";
    return Kind::Foreign;
  }
  return Kind::Ours;
}

SqliteBackend::Kind SqliteBackend::readRows(PrefRead& into, std::string& problem, int& code) {
  // The full check, not quick_check: a key index that disagrees with its
  // table passes quick_check, and a save then updates the row of another key
  // and the value saved is gone.
  std::string check;
  if (!exec("PRAGMA integrity_check(1)", &check, problem, code))
    return isDamage(code) ? Kind::Damaged : Kind::Failed;
  if (check != "ok") {
    problem = "the database is damaged (" + check + ")";
    return Kind::Damaged;
  }
  if (!hasTable_) return Kind::Ours; // a new file
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = step(stmt);
    if (rc != SQLITE_ROW) break;
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
      into.notes.push_back("a row without a key; skipped, the other keys are kept");
      continue;
    }
    const std::string key = columnText(stmt, 0);
    std::string why;
    if (auto value = decodeValue(stmt, 1, why))
      into.values[key] = *value;
    else
      into.notes.push_back("key '" + key + "': " + why + "; skipped, the other keys are kept");
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    code = rc;
    problem = explain(db_, rc, "cannot read the preferences");
    into.values.clear();
    into.notes.clear();
    return isDamage(rc) ? Kind::Damaged : Kind::Failed;
  }
  // Rows that are not usable stay in the file until the game writes that key.
  return Kind::Ours;
}

PrefRead SqliteBackend::read() {
  closeDb();
  PrefRead r;
  // Only the first read waits for a writer: later ones run inside a frame.
  const int waitMs = reads_++ == 0 ? static_cast<int>(busyTimeout_.count()) : 0;
  file_.reset();
  hasTable_ = false;
  auto unreadable = [&](const std::string& problem) {
    closeDb();
    r.result = PrefRead::Result::Unreadable;
    r.problem = problem;
    return r;
  };
  if (path_.empty()) return unreadable("no file name given");

  // A link at the file's place would lead writes out of the data directory,
  // into whatever it names.
  std::string problem = unusableEntry(path_, false);
  for (const char* suffix : kCompanions)
    if (problem.empty()) problem = unusableEntry(path_ + suffix, true);
  Kind kind = problem.empty() ? Kind::Ours : Kind::Damaged;
  int code = SQLITE_OK;

  struct stat st;
  if (kind == Kind::Ours && ::lstat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return r; // a new store, or none can be made yet
    return unreadable(std::string("cannot be looked at: ") + std::strerror(errno));
  }
  // With no log beside it the main file holds everything, and can be read
  // as it is: where the file may not be written (SQLite would make its
  // companions as read-only as the file, and a later save could not use
  // them), and where SQLite cannot make them (a read-only directory or
  // mount, a full disk).
  struct stat log;
  const bool noLog = ::stat((path_ + "-wal").c_str(), &log) != 0 || log.st_size == 0;
  const bool asItIs = noLog && ::access(path_.c_str(), W_OK) != 0;
  if (kind == Kind::Ours && asItIs) {
    kind = Kind::Failed;
  } else if (kind == Kind::Ours && openDb(false, waitMs, problem, code)) {
    kind = identify(problem, code);
    if (kind == Kind::Ours) kind = readRows(r, problem, code);
  } else if (kind == Kind::Ours) {
    kind = problem.find("symbolic link") != std::string::npos ? Kind::Damaged : Kind::Failed;
  }
  if (kind == Kind::Failed && !isBusy(code) && noLog) {
    std::string again;
    int againCode = SQLITE_OK;
    r.notes.clear();
    if (openDb(true, waitMs, again, againCode)) {
      Kind view = identify(again, againCode);
      if (view == Kind::Ours) view = readRows(r, again, againCode);
      if (view != Kind::Failed || problem.empty()) {
        kind = view;
        problem = again;
      }
    }
  }
  switch (kind) {
  case Kind::Ours:
    if (::stat(path_.c_str(), &st) == 0) file_ = Identity{st.st_dev, st.st_ino};
    return r;
  case Kind::Foreign:
    closeDb();
    r.values.clear();
    r.notes.clear();
    r.result = PrefRead::Result::Foreign;
    r.problem = problem;
    return r;
  case Kind::Failed:
    return unreadable("cannot be read: " + problem);
  case Kind::Damaged:
    break;
  }
  closeDb(true);
  r.values.clear();
  r.notes.clear();
  std::string moved;
  if (!moveAside(moved, problem)) return unreadable(problem);
  r.notes.push_back(problem + "; moved aside to " + moved + ", continuing with a new file");
  return r;
}

Commit SqliteBackend::checkSameFile(std::string& problem) const {
  struct stat st;
  if (::lstat(path_.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      problem = std::string("cannot be looked at: ") + std::strerror(errno);
      return Commit::Failed;
    }
    if (!file_) return Commit::Done; // none was read, and none is there yet
    problem = "the file was removed while the game ran";
    return Commit::Lost;
  }
  if (!file_) {
    problem = "a file appeared there while the game ran";
    return Commit::Lost;
  }
  if (!(Identity{st.st_dev, st.st_ino} == *file_) || S_ISLNK(st.st_mode)) {
    problem = "the file was replaced while the game ran";
    return Commit::Lost;
  }
  return Commit::Done;
}

// Opens the file that was read for writing, creating it (0600) when there was
// none, and sets it up: the WAL journal, the game's table and mark.
Commit SqliteBackend::prepareWrite(std::string& problem) {
  if (!file_) {
    const fs::path given(path_);
    if (given.has_parent_path()) {
      if (std::error_code ec = makePrivateDirectories(given.parent_path())) {
        problem = "cannot create " + given.parent_path().string() + ": " + ec.message();
        return Commit::Failed;
      }
    }
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      problem = "a file appeared there while the game ran";
      return Commit::Lost;
    }
    if (fd < 0) {
      problem = std::string("cannot create the file: ") + std::strerror(errno);
      return Commit::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0) file_ = Identity{st.st_dev, st.st_ino};
    ::close(fd);
  }
  int code = SQLITE_OK;
  if (!openDb(false, 0, problem, code)) return Commit::Failed;
  if (sqlite3_db_readonly(db_, "main") == 1) {
    problem = "cannot be written here (the file or its place is read-only)";
    closeDb();
    return Commit::Failed;
  }
  auto failed = [&] {
    closeDb();
    return isDamage(code) ? Commit::Lost : Commit::Failed;
  };
  std::string mode, schema;
  if (!exec("PRAGMA journal_mode=WAL", &mode, problem, code)) return failed();
  if (!exec("PRAGMA synchronous=NORMAL", nullptr, problem, code)) return failed();
  if (!exec("PRAGMA application_id", &schema, problem, code)) return failed();
  if (std::strtol(schema.c_str(), nullptr, 10) == 0) {
    const std::string setUp = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                              "; PRAGMA application_id=" + std::to_string(kApplicationId) + "; COMMIT";
    char* error = nullptr;
    code = sqlite3_exec(db_, setUp.c_str(), nullptr, nullptr, &error);
    ++storageCalls_;
    if (code != SQLITE_OK) {
      problem = explain(db_, code, "cannot set up the file");
      sqlite3_free(error);
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return failed();
    }
  }
  struct Prepared {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Prepared statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&upsert_,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& p : statements) {
    code = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
    if (code != SQLITE_OK) {
      problem = explain(db_, code, "cannot prepare statements");
      return failed();
    }
  }
  ready_ = true;
  return Commit::Done;
}

Commit SqliteBackend::write(std::uint64_t, const std::map<std::string, float>& values, bool patient,
                            std::string& problem) {
  if (Commit same = checkSameFile(problem); same != Commit::Done) {
    closeDb();
    return same;
  }
  if (!ready_) {
    if (Commit c = prepareWrite(problem); c != Commit::Done) return c;
  }
  sqlite3_busy_timeout(db_, patient ? static_cast<int>(busyTimeout_.count()) : 0);
  auto fail = [&](sqlite3_stmt* stmt, int rc) {
    problem = explain(db_, rc, "");
    sqlite3_reset(stmt);
    if (!sqlite3_get_autocommit(db_)) {
      step(rollback_);
      sqlite3_reset(rollback_);
    }
    const int primary = rc & 0xff;
    if (isDamage(rc)) {
      closeDb();
      return Commit::Lost; // read again, which moves the file aside
    }
    // A connection that lost write access stays read-only: open again next time.
    if (!isBusy(rc) && primary != SQLITE_FULL) closeDb();
    return Commit::Failed;
  };
  int rc = step(begin_);
  if (rc != SQLITE_DONE) return fail(begin_, rc);
  sqlite3_reset(begin_);
  for (const auto& [key, value] : values) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_double(upsert_, 2, static_cast<double>(value));
    rc = step(upsert_);
    if (rc != SQLITE_DONE) return fail(upsert_, rc);
    sqlite3_reset(upsert_);
  }
  sqlite3_clear_bindings(upsert_);
  rc = step(commit_);
  if (rc != SQLITE_DONE) return fail(commit_, rc);
  sqlite3_reset(commit_);
  return Commit::Done;
}

std::optional<float> SqliteBackend::stored(const std::string& key) const {
  if (!db_) return std::nullopt;
  if (!select_ && sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1,
                                     SQLITE_PREPARE_PERSISTENT, &select_, nullptr) != SQLITE_OK)
    return std::nullopt;
  std::optional<float> result;
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (step(select_) == SQLITE_ROW) {
    std::string why;
    result = decodeValue(select_, 0, why);
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return result;
}

bool SqliteBackend::moveAside(std::string& moved, std::string& problem) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path_ + ".damaged-" + stamp;

  std::string target;
  for (int n = 1;; ++n) {
    if (n > 1000) {
      problem += "; no free name to move it aside to";
      return false;
    }
    target = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = exists(target);
    for (const char* suffix : kCompanions) taken = taken || exists(target + suffix);
    if (!taken) break;
  }
  if (std::rename(path_.c_str(), target.c_str()) != 0 && errno != ENOENT) {
    problem += "; cannot move it aside: " + std::string(std::strerror(errno));
    return false;
  }
  // A companion left behind would be replayed into the new file.
  for (const char* suffix : kCompanions) {
    std::string from = path_ + suffix;
    if (std::rename(from.c_str(), (target + suffix).c_str()) != 0 && errno != ENOENT) {
      problem += "; cannot move " + from + " aside: " + std::string(std::strerror(errno));
      return false;
    }
  }
  moved = target;
  return true;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::string& path, Diagnostics report,
                                                       std::chrono::milliseconds busyTimeout) {
  auto backend = std::make_unique<SqliteBackend>(path, busyTimeout);
  const SqliteBackend& sqlite = *backend;
  return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(std::move(backend), sqlite, std::move(report)));
}

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<SqliteBackend> backend, const SqliteBackend& sqlite,
                                 Diagnostics report)
    : PrefStore(std::move(backend), std::move(report)), sqlite_(sqlite), path_(sqlite.name()) {}

} // namespace velora
