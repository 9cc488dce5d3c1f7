/*
 * Stands between SQLite and the system's VFS and turns chosen operations into errors. SQLite
 * opens, deletes and probes files through the vfs* functions; an opened file carries kMethods,
 * which leads its later calls to the file* functions, and both kinds forward to the system's own
 * object what the current fault allows. The fault is looked up anew at each write, so set() also
 * affects files already open. The file* functions get no VFS argument and rely on active, so files
 * must be closed before the FaultVfs is destroyed.
 */
#include "fault_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace velora::testing {

namespace {

// SQLite's sqlite3_file* is cast to File*, so base must stay the first member. The system's own
// file object lies right behind this struct, in the same allocation.
struct File {
  sqlite3_file base; // pMethods: kMethods
  sqlite3_file* real;
};

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(static_cast<void**>(vfs->pAppData)[0]);
}
FaultVfs& owner(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(static_cast<void**>(vfs->pAppData)[1]); }

FaultVfs* active = nullptr; // the one FaultVfs alive: its files ask it about faults
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int refuse(int code) {
  active->countRefusal();
  return code;
}

int fileClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fileRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  return real(f)->pMethods->xRead(real(f), out, n, at);
}
int fileWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  switch (active->fault()) {
  case FaultVfs::Fault::Full:
    return refuse(SQLITE_FULL);
  case FaultVfs::Fault::ReadOnly:
  case FaultVfs::Fault::Unreadable:
    return refuse(SQLITE_IOERR_WRITE);
  case FaultVfs::Fault::None:
    break;
  }
  return real(f)->pMethods->xWrite(real(f), in, n, at);
}
// Full lets a truncate through: shrinking a file needs no new space.
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (active->fault() == FaultVfs::Fault::ReadOnly) return refuse(SQLITE_IOERR_TRUNCATE);
  return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int fileUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int fileReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
  return real(f)->pMethods->xUnfetch(real(f), at, p);
}

// The leading 3 is the table's version: it promises SQLite the shared-memory and fetch entries, so
// their forwarders need a system file that has them too.
const sqlite3_io_methods kMethods = {
    3,           fileClose,      fileRead,     fileWrite,   fileTruncate, fileSync,   fileSize,
    fileLock,    fileUnlock,     fileReserved, fileControl, fileSector,   fileDevice, fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap, fileFetch,   fileUnfetch};

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // SQLite calls xClose after a failed open only if pMethods is set, so null here means a refused
  // open leaves nothing to close.
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  if (owner(vfs).fault() == FaultVfs::Fault::Unreadable) return refuse(SQLITE_CANTOPEN);
  if (owner(vfs).fault() == FaultVfs::Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
    // What the system's VFS does where it cannot write: open read-only, or fail to create.
    int exists = 0;
    // A temporary file has no name; it counts as not existing and is refused.
    if (name) realVfs(vfs)->xAccess(realVfs(vfs), name, SQLITE_ACCESS_EXISTS, &exists);
    if (!exists) return refuse(SQLITE_CANTOPEN);
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, file->real, flags, outFlags);
  // Goes by the real file's pMethods, not by rc: a failed open that set them must still reach the
  // real xClose.
  if (file->real->pMethods) file->base.pMethods = &kMethods;
  return rc;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  if (owner(vfs).fault() == FaultVfs::Fault::ReadOnly) return refuse(SQLITE_IOERR_DELETE);
  return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int what, int* out) {
  const int rc = realVfs(vfs)->xAccess(realVfs(vfs), name, what, out);
  // Overrides only the answer, not rc, and does not count as a refusal.
  if (what == SQLITE_ACCESS_READWRITE && owner(vfs).fault() == FaultVfs::Fault::ReadOnly) *out = 0;
  return rc;
}

} // namespace

FaultVfs::FaultVfs() : vfs_(new sqlite3_vfs) {
  // Registers the built-in VFSes, so that the lookup of the default below finds one.
  sqlite3_initialize();
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  *vfs_ = *base;
  vfs_->zName = "velora-fault";
  // SQLite allocates this many bytes per file: File, then the system's object, which vfsOpen
  // places at file + 1.
  vfs_->szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
  vfs_->pAppData = new void* [2] { base, this };
  vfs_->xOpen = vfsOpen;
  vfs_->xDelete = vfsDelete;
  vfs_->xAccess = vfsAccess;
  active = this;
  sqlite3_vfs_register(vfs_, 1);
}

FaultVfs::~FaultVfs() {
  // Must come before the deletes, as SQLite keeps the pointer itself in its list.
  sqlite3_vfs_unregister(vfs_);
  active = nullptr;
  delete[] static_cast<void**>(vfs_->pAppData);
  delete vfs_;
}

} // namespace velora::testing
