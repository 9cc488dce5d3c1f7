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

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velora {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type on purpose: with REAL affinity SQLite
// stores integral reals as integers on disk, which turns -0.0 into 0.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kExpectedLayout = "key TEXT PRIMARY KEY, value";

void emit(const Diagnostics& sink, const std::string& message) {
  if (sink) sink("prefs: " + message);
}

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// What a damage code means to a reader; empty for other codes.
std::string damageText(sqlite3* db, int rc) {
  int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB) return "not an SQLite database (" + describe(db, rc) + ")";
  if (primary == SQLITE_CORRUPT) return "the database is damaged (" + describe(db, rc) + ")";
  return {};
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

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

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
  if (!S_ISREG(st.st_mode)) return what + kindOf(st.st_mode) + ", not a file";
  // SQLite takes a 1-byte file for an empty one (a workaround of its own for
  // one file system) and would write over it.
  if (!companion && st.st_size == 1) return "not an SQLite database (the file is 1 byte long)";
  return {};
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
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) emit(report, dir + ": cannot create the data directory: " + ec.message());
  return dir;
}

std::string storePath(const std::string& dir) { return (fs::path(dir) / "prefs.sqlite3").string(); }

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::string& path, Diagnostics report,
                                                       std::chrono::milliseconds busyTimeout) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, std::move(report), busyTimeout));
  if (!store->connect(false)) store->failing_ = true;
  return store;
}

SqlitePrefStore::SqlitePrefStore(std::string path, Diagnostics report, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), report_(std::move(report)), busyTimeout_(busyTimeout) {}

SqlitePrefStore::~SqlitePrefStore() { close(); }

float SqlitePrefStore::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0.0f : it->second;
}

void SqlitePrefStore::set(const std::string& key, float value) {
  auto it = values_.find(key);
  if (it != values_.end() && sameBits(it->second, value) && !dropped_.count(key)) return;
  values_[key] = value;
  dirty_.insert(key);
}

bool SqlitePrefStore::save() {
  if (dirty_.empty()) return true;

  if (!db_ && !connect(failing_)) {
    failing_ = true;
    return false;
  }
  std::string problem;
  int code = SQLITE_OK;
  bool ok = writeDirty(problem, code);
  if (!ok && isDamage(code)) {
    // The file went bad under us: connect() moves it aside, then everything
    // held in memory goes into the new file.
    if (!failing_) report(path_ + ": " + problem);
    closeDb(true);
    for (const auto& entry : values_) dirty_.insert(entry.first);
    if (connect(failing_)) ok = writeDirty(problem, code);
  }
  if (!ok) {
    // A connection that was opened read-only, or could not create its WAL,
    // stays that way: open again on the next save.
    int primary = code & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) closeDb();
    if (!failing_)
      report(path_ + ": save failed: " + problem +
             "; changes are kept in memory and retried on the next save");
    failing_ = true;
    return false;
  }
  if (failing_) report(path_ + ": saving works again");
  failing_ = false;
  return true;
}

std::optional<float> SqlitePrefStore::stored(const std::string& key) const {
  if (!db_) return std::nullopt;
  std::optional<float> result;
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = step(select_);
  if (rc == SQLITE_ROW) {
    std::string why;
    result = decodeValue(select_, 0, why);
  } else if (rc != SQLITE_DONE) {
    report(path_ + ": cannot read key '" + key + "': " + describe(db_, rc));
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return result;
}

void SqlitePrefStore::close() {
  if (!dirty_.empty() && !save())
    report(path_ + ": " + std::to_string(dirty_.size()) +
           " changed preference(s) could not be saved and are lost");
  dropUnsaved();
  closeDb();
}

void SqlitePrefStore::abandon() {
  dropUnsaved();
  closeDb();
}

void SqlitePrefStore::dropUnsaved() {
  dropped_.insert(dirty_.begin(), dirty_.end());
  dirty_.clear();
}

int SqlitePrefStore::step(sqlite3_stmt* stmt) const {
  ++storageCalls_;
  return sqlite3_step(stmt);
}

void SqlitePrefStore::report(const std::string& message) const { emit(report_, message); }

void SqlitePrefStore::closeDb(bool damaged) {
  // Closing the last connection folds the WAL into the file and deletes it;
  // a damaged file must be moved aside as it is.
  if (db_ && damaged) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_, &select_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqlitePrefStore::Attach SqlitePrefStore::attach(std::unordered_map<std::string, float>& loaded,
                                                std::string& problem) {
  closeDb();
  if (path_.empty()) {
    problem = "no file name given";
    return Attach::Failed;
  }
  // A link at the file's place would lead writes out of the data directory,
  // into whatever it names.
  problem = unusableEntry(path_, false);
  for (const char* suffix : kCompanions)
    if (problem.empty()) problem = unusableEntry(path_ + suffix, true);
  if (!problem.empty()) return Attach::Damaged;

  fs::path parent = fs::path(path_).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);

  // SQLite's no-follow refuses a link anywhere in the name, and the directory
  // may well be reached through one (it is the user's to place): open the
  // file inside the directory's real name, so that only a link at the file
  // itself (one that appeared since the check above) is refused.
  std::string openPath = path_;
  std::error_code realError;
  fs::path real = fs::canonical(parent.empty() ? fs::path(".") : parent, realError);
  if (!realError) openPath = (real / fs::path(path_).filename()).string();
  int rc = sqlite3_open_v2(
      openPath.c_str(), &db_,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK && !realError && db_ && sqlite3_extended_errcode(db_) == SQLITE_CANTOPEN_SYMLINK) {
    problem = "a symbolic link, which the store does not follow";
    return Attach::Damaged;
  }
  if (rc != SQLITE_OK) {
    problem = "cannot open: " + describe(db_, rc);
    if (ec) problem += "; cannot create " + parent.string() + ": " + ec.message();
    return Attach::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));

  // Runs one statement to the end; `first` gets the first column of the first row.
  auto exec = [&](const char* sql, std::string* first, const char* doing) -> bool {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    bool firstRow = true;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
      code = step(stmt);
      if (code == SQLITE_ROW && firstRow && first) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        *first = text ? text : "";
      }
      if (code == SQLITE_ROW) firstRow = false;
    }
    if (code != SQLITE_DONE) {
      rc = code;
      problem = damageText(db_, code);
      if (problem.empty()) problem = std::string(doing) + ": " + describe(db_, code);
    }
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE;
  };
  auto failed = [&] { return isDamage(rc) ? Attach::Damaged : Attach::Failed; };

  // Nothing may write to the file before it is known to be ours and sound:
  // switching to WAL rewrites the header. The full check, not quick_check: a
  // key index that disagrees with its table passes quick_check, and a save
  // then updates the row of another key and the value saved is gone.
  std::string check;
  if (!exec("PRAGMA integrity_check(1)", &check, "cannot use the file")) return failed();
  if (check != "ok") {
    problem = "the database is damaged (" + check + ")";
    return Attach::Damaged;
  }

  // Columns as "name TYPE PRIMARY KEY, ..."; empty when there is no table.
  std::string layout;
  {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = step(stmt);
      if (rc != SQLITE_ROW) break;
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      if (!layout.empty()) layout += ", ";
      layout += name ? name : "";
      if (type && *type) layout += std::string(" ") + type;
      if (sqlite3_column_int(stmt, 5) != 0) layout += " PRIMARY KEY";
    }
    if (rc != SQLITE_DONE) problem = damageText(db_, rc);
    if (rc != SQLITE_DONE && problem.empty()) problem = "cannot read the table layout: " + describe(db_, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return failed();
  }
  if (!layout.empty() && sqlite3_stricmp(layout.c_str(), kExpectedLayout) != 0) {
    problem = "wrong table layout: prefs has (" + layout + "), expected (" + kExpectedLayout + ")";
    return Attach::Damaged;
  }
  std::string mode;
  if (!exec("PRAGMA journal_mode=WAL", &mode, "cannot set up the file")) return failed();
  if (sqlite3_stricmp(mode.c_str(), "wal") != 0)
    report(path_ + ": the WAL journal is not available here (journal mode " + mode +
           "); saving works, but other processes on this file may wait longer");
  if (!exec("PRAGMA synchronous=NORMAL", nullptr, "cannot set up the file")) return failed();
  if (layout.empty() && !exec(kCreateTable, nullptr, "cannot create the table")) return failed();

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
      {&select_, "SELECT value FROM prefs WHERE key = ?1"},
  };
  for (const auto& p : statements) {
    rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
    if (rc != SQLITE_OK) {
      problem = "cannot prepare statements: " + describe(db_, rc);
      return failed();
    }
  }

  // Rows that are not usable are reported and skipped; they stay in the file
  // until the game writes that key again.
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
  std::vector<std::string> skipped;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = step(stmt);
    if (rc != SQLITE_ROW) break;
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
      skipped.push_back("a row without a key");
      continue;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    std::string why;
    if (auto value = decodeValue(stmt, 1, why)) {
      loaded[key] = *value;
    } else {
      skipped.push_back("key '" + key + "': " + why);
    }
  }
  if (rc != SQLITE_DONE) problem = damageText(db_, rc);
  if (rc != SQLITE_DONE && problem.empty()) problem = "cannot read the preferences: " + describe(db_, rc);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    loaded.clear();
    return failed();
  }
  for (const auto& what : skipped) report(path_ + ": " + what + "; skipped, the other keys are kept");
  return Attach::Ok;
}

bool SqlitePrefStore::connect(bool quiet) {
  std::unordered_map<std::string, float> loaded;
  std::string problem;
  Attach result = attach(loaded, problem);
  if (result == Attach::Damaged) {
    closeDb(true);
    std::string moved;
    if (!moveAside(moved, problem)) {
      if (!quiet) report(path_ + ": " + problem + "; preferences are kept in memory and not saved");
      return false;
    }
    report(path_ + ": " + problem + "; moved aside to " + moved + ", continuing with a new file");
    loaded.clear();
    result = attach(loaded, problem);
  }
  if (result != Attach::Ok) {
    closeDb();
    if (!quiet) report(path_ + ": " + problem + "; preferences are kept in memory and not saved");
    return false;
  }
  // Keys changed in memory win over what the file holds.
  for (auto& [key, value] : loaded) {
    if (dirty_.count(key)) continue;
    values_[key] = value;
    dropped_.erase(key);
  }
  return true;
}

bool SqlitePrefStore::moveAside(std::string& moved, std::string& problem) {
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

bool SqlitePrefStore::writeDirty(std::string& problem, int& code) {
  auto fail = [&](sqlite3_stmt* stmt, int rc) {
    code = rc;
    problem = describe(db_, rc);
    sqlite3_reset(stmt);
    if (!sqlite3_get_autocommit(db_)) {
      step(rollback_);
      sqlite3_reset(rollback_);
    }
    return false;
  };
  int rc = step(begin_);
  if (rc != SQLITE_DONE) return fail(begin_, rc);
  sqlite3_reset(begin_);

  std::vector<std::string> refused;
  for (const auto& key : dirty_) {
    float value = values_.at(key);
    if (!std::isfinite(value)) {
      refused.push_back(key);
      continue;
    }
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
  ++transactions_;
  for (const auto& key : dirty_) dropped_.erase(key);
  dirty_.clear();
  for (const auto& key : refused)
    report(path_ + ": key '" + key + "': value " + formatDouble(values_.at(key)) +
           " is not a finite number; not saved, the file keeps the previous value");
  return true;
}

} // namespace velora
