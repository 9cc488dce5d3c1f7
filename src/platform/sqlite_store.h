#pragma once
// The preference store's backend on an SQLite file (WAL journal, one row per
// key). Reading never writes: the file is first known to be the game's store
// (the game's table alone, or nothing yet) and only then written. A file that
// is damaged is moved aside (never deleted) and a new one started; a database
// of another program is reported and left alone. A file that can be read but
// not written (a read-only directory or mount, a file of another user, a full
// disk) is read all the same, even when SQLite cannot open its companion files
// there. Saves never wait for another writer; close() waits up to the busy
// timeout. Created files are the user's alone (0600).
//
// Not thread-safe: one backend is used from one thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velora {

// The directory preferences live in: `override` when not empty (the command
// line), else $VELORA_DATA_DIR, else $XDG_DATA_HOME/velora, else
// ~/.local/share/velora. Creates it (0700) when missing; a failure is reported
// and the path returned anyway (the store then reports and runs in memory).
std::string defaultDataDir(const std::string& override = {}, const Diagnostics& report = {});

// The store file inside a data directory.
std::string storePath(const std::string& dir);

class SqliteBackend final : public PrefBackend {
public:
  // `busyTimeout`: how long the first read and a patient write wait for
  // another writer.
  explicit SqliteBackend(std::string path, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  std::string name() const override { return path_; }
  PrefRead read() override;
  Commit write(std::uint64_t batch, const std::map<std::string, float>& values, bool patient,
               std::string& problem) override;
  std::optional<float> stored(const std::string& key) const override;
  void release() override;

  // Statements run against the file so far; lets tests see that a save had
  // nothing to do.
  std::uint64_t storageCalls() const { return storageCalls_; }

  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};
  // The game's mark in the database header (PRAGMA application_id): "VLRA".
  static constexpr int kApplicationId = 0x564c5241;

private:
  enum class Kind { Ours, Foreign, Damaged, Failed };
  Kind identify(std::string& problem, int& code);
  Kind readRows(PrefRead& into, std::string& problem, int& code);
  bool openDb(bool readOnlyView, int waitMs, std::string& problem, int& code);
  Commit prepareWrite(std::string& problem);
  Commit checkSameFile(std::string& problem) const;
  bool moveAside(std::string& moved, std::string& problem);
  void closeDb(bool damaged = false);
  int step(sqlite3_stmt* stmt) const;
  bool exec(const char* sql, std::string* first, std::string& problem, int& code);

  std::string path_;
  std::chrono::milliseconds busyTimeout_;
  sqlite3* db_ = nullptr;
  bool ready_ = false; // db_ is open for writing, set up, statements prepared
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  mutable sqlite3_stmt* select_ = nullptr; // prepared by the first stored()
  // The file that was read (device and inode); writes go to it alone.
  struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
  };
  std::optional<Identity> file_;
  bool hasTable_ = false; // the file read has the game's table
  std::uint64_t reads_ = 0;
  mutable std::uint64_t storageCalls_ = 0;
};

// A store on an SQLite file.
class SqlitePrefStore final : public PrefStore {
public:
  static std::unique_ptr<SqlitePrefStore>
  open(const std::string& path, Diagnostics report,
       std::chrono::milliseconds busyTimeout = SqliteBackend::kDefaultBusyTimeout);
  const std::string& path() const { return path_; }
  std::uint64_t storageCalls() const { return sqlite_.storageCalls(); }

private:
  SqlitePrefStore(std::unique_ptr<SqliteBackend> backend, const SqliteBackend& sqlite, Diagnostics report);
  const SqliteBackend& sqlite_;
  std::string path_;
};

} // namespace velora
