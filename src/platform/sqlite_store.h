#pragma once
// The preference store on an SQLite file. Values live in memory; save() writes
// the keys changed since the last save in one transaction. Memory is taken to
// mirror the file: a write of the value memory already holds is not saved, even
// if another process has written that key since. A file that is damaged is
// moved aside (never deleted) and the game starts with empty preferences; when
// no file can be written at all the store keeps working in memory and later
// saves try again.
//
// Not thread-safe: one store is used from one thread. Several processes may
// share a file (WAL journal, writers wait for each other up to the busy timeout).
#include "platform/diagnostics.h"
#include "platform/prefs.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace velora {

// The directory preferences live in: `override` when not empty (the command
// line), else $VELORA_DATA_DIR, else $XDG_DATA_HOME/velora, else
// ~/.local/share/velora. Creates it when missing; a failure is reported and the
// path returned anyway (opening the store then reports and runs in memory).
std::string defaultDataDir(const std::string& override = {}, const Diagnostics& report = {});

// The store file inside a data directory.
std::string storePath(const std::string& dir);

class SqlitePrefStore final : public PrefStore {
public:
  // Never fails: problems are reported, a damaged file is moved aside and an
  // empty store begins, and a store that cannot be opened runs in memory.
  // `report` may be empty.
  static std::unique_ptr<SqlitePrefStore> open(const std::string& path, Diagnostics report,
                                               std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  float get(const std::string& key) const override;
  void set(const std::string& key, float value) override;
  bool save() override;
  std::optional<float> stored(const std::string& key) const override;
  // Every key a read finds now, with its value, in key order.
  std::map<std::string, float> values() const { return {values_.begin(), values_.end()}; }

  // Saves and closes the file. The store stays usable; the next save that has
  // something to write opens the file again.
  void close();
  // Closes the file dropping unsaved changes, as a crash would. For tests.
  void abandon();

  const std::string& path() const { return path_; }
  // True while a database connection is open (false: values only in memory).
  bool connected() const { return db_ != nullptr; }
  // Statements run against the file so far; lets tests see that a save had
  // nothing to do.
  std::uint64_t storageCalls() const { return storageCalls_; }
  // Save transactions committed to the file so far.
  std::uint64_t transactions() const { return transactions_; }

  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

private:
  SqlitePrefStore(std::string path, Diagnostics report, std::chrono::milliseconds busyTimeout);

  enum class Attach { Ok, Damaged, Failed };
  // Opens the file and loads its rows into `loaded`; `problem` says why not.
  Attach attach(std::unordered_map<std::string, float>& loaded, std::string& problem);
  // attach() plus moving a damaged file aside. Failure messages are reported
  // unless `quiet`; moves and skipped rows are always reported.
  bool connect(bool quiet);
  // Renames the file and its companions to a dated name next to it.
  bool moveAside(std::string& moved, std::string& problem);
  bool writeDirty(std::string& problem, int& code);
  void dropUnsaved();
  void closeDb(bool damaged = false);
  void report(const std::string& message) const;
  int step(sqlite3_stmt* stmt) const;

  std::string path_;
  Diagnostics report_;
  std::chrono::milliseconds busyTimeout_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* select_ = nullptr;

  std::unordered_map<std::string, float> values_;
  std::unordered_set<std::string> dirty_;
  // Keys whose unsaved writes were dropped (abandon(), a close that could not
  // save): memory may differ from the file, so their next write is saved
  // whatever its value.
  std::unordered_set<std::string> dropped_;
  // A save failed (or the file could not be opened) and has not succeeded
  // since: further failures stay quiet, the next success is reported.
  bool failing_ = false;
  mutable std::uint64_t storageCalls_ = 0;
  std::uint64_t transactions_ = 0;
};

} // namespace velora
