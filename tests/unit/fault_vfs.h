#pragma once
// An SQLite VFS over the system's own whose writes can be made to fail, as on a
// full disk, a directory that went read-only or a file that cannot be read, for tests of the preference
// store. While one exists it is SQLite's default VFS.
#include <atomic>

struct sqlite3_vfs;

namespace velora::testing {

class FaultVfs {
public:
  enum class Fault {
    None,
    Full,       // every write fails with SQLITE_FULL
    ReadOnly,   // writes fail, no file can be created or deleted, files open read-only
    Unreadable, // no file can be opened, as one its user may not read
  };
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void set(Fault f) { fault_ = f; }
  Fault fault() const { return fault_; }
  // File operations refused so far.
  int refused() const { return refused_; }
  void countRefusal() { ++refused_; }

private:
  std::atomic<Fault> fault_{Fault::None};
  std::atomic<int> refused_{0};
  sqlite3_vfs* vfs_;
};

} // namespace velora::testing
