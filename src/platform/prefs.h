#pragma once
// The preference store: float values under string keys, one cache in memory
// over a backend that keeps them (an SQLite file, the browser's IndexedDB,
// memory). Reads and writes go to the cache at once; save() hands every key
// changed since it was last confirmed to the backend in one batch.
//
// The rules that keep the player's data:
// - A key is clean only once its backend confirms the commit of the value it
//   holds now. A batch that fails, or that the backend drops after it began,
//   leaves its keys changed, and the next save writes them again. A save never
//   waits for storage; only close() may.
// - Values computed from storage that was never read never reach it: until a
//   read succeeds nothing is written, and when one does, what it found
//   replaces what the game made meanwhile.
// - Storage that holds something other than the game's (a foreign database)
//   is neither read nor written.
// - Storage that goes away while the game runs (deleted, cleared, replaced) is
//   read again and given every value the game holds.
// Each problem is reported once, when it starts, and once when it ends.
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/diagnostics.h"

namespace velora {

// Bit for bit: 0 and -0 differ, a NaN equals the same NaN.
inline bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// What a backend's read found.
struct PrefRead {
  enum class Result {
    Read,       // `values` is what storage holds (nothing, for new storage)
    Unreadable, // storage is there but cannot be read now; worth another try
    Foreign,    // storage holds something that is not the game's: left alone
  };
  Result result = Result::Read;
  std::map<std::string, float> values;
  std::vector<std::string> notes; // reported as they are: rows skipped, a file moved aside
  std::string problem;            // why not Read
};

// How a batch of writes ended, or that it has not yet.
enum class Commit {
  Done,    // on storage
  Pending, // begun; its outcome comes through settled()
  Failed,  // nothing of it was written
  Lost,    // the storage that was read is gone; nothing of it was written
};

struct SettledBatch {
  std::uint64_t batch;
  Commit outcome; // Done, Failed or Lost
  std::string problem;
};

// Where the values persist. Batches commit in the order they are begun.
class PrefBackend {
public:
  virtual ~PrefBackend() = default;
  // Names the storage in messages (a file's path, "IndexedDB velora/prefs").
  virtual std::string name() const = 0;
  // Reads everything stored. Writes nothing (a damaged file may be moved aside).
  virtual PrefRead read() = 0;
  // Begins writing `values` as one transaction, all or nothing. `patient`: may
  // wait for another writer to finish (at a quit); otherwise returns at once.
  virtual Commit write(std::uint64_t batch, const std::map<std::string, float>& values, bool patient,
                       std::string& problem) = 0;
  // Outcomes of Pending batches that came in since the last call, in order.
  virtual std::vector<SettledBatch> settled() { return {}; }
  // What storage holds now, as far as it has confirmed (what a crash would keep).
  virtual std::optional<float> stored(const std::string& key) const = 0;
  // Lets go of storage (closes files); the next read or write takes it again.
  virtual void release() {}
};

class PrefStore {
public:
  // Reads the backend at once; problems go to `report` (the front-ends wire it
  // to the debug log), which may be empty.
  explicit PrefStore(std::unique_ptr<PrefBackend> backend, Diagnostics report = {});
  // close()
  virtual ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // 0 when the key was never written.
  float get(const std::string& key) const;
  // A write of the value the key already holds (bit for bit) changes nothing
  // and leaves nothing to save; the first write of a key always counts, 0 too.
  void set(const std::string& key, float value);
  // Hands every changed key to storage in one batch. True when it committed
  // or began without a failure, or when there was nothing to write (no I/O);
  // false when the changes are kept for the next save.
  bool save();
  // What storage holds now (what a crash would keep); nullopt when never saved.
  std::optional<float> stored(const std::string& key) const;
  // Every key a read finds now, with its value, in key order.
  std::map<std::string, float> values() const { return values_; }

  // Saves, waiting for another writer if need be, and lets go of storage; the
  // store stays usable. What could not be saved is reported, and the game
  // goes back to what storage holds; false then.
  bool close();
  // Drops the changes not on storage, as a crash would, and lets go of it.
  void abandon();

  // Storage has been read, so saves may write to it.
  bool readable() const { return state_ == Storage::Read; }
  // Keys whose value is not confirmed on storage.
  std::size_t unsaved() const { return changed_.size(); }
  // Batches begun and committed so far.
  std::uint64_t batches() const { return nextBatch_; }
  std::uint64_t commits() const { return commits_; }
  const PrefBackend& backend() const { return *backend_; }

private:
  enum class Storage {
    Unread,  // never read: what the game holds came from nothing
    Read,    // read; saves write to it
    Stale,   // it went away: read it again before writing, keeping the game's values
    Foreign, // not the game's: never read nor written
  };
  bool attach(); // reads storage; true when it could be read
  void takeRead(PrefRead& found);
  void settle(const SettledBatch& outcome);
  bool begin(bool patient, bool again = true);
  void confirm(std::uint64_t batch);
  void fail(std::uint64_t batch, const std::string& problem);
  void lose(std::uint64_t batch, const std::string& problem);
  void report(const std::string& message) const;
  void revert(const std::string& key); // back to what storage holds

  std::unique_ptr<PrefBackend> backend_;
  Diagnostics report_;
  Storage state_ = Storage::Unread;
  std::map<std::string, float> values_; // what get() gives
  std::map<std::string, float> base_;   // what storage holds, as far as the store knows
  // Keys that differ from storage, with the serial of the write that changed
  // them last; a commit makes a key clean only if it carried that write.
  std::map<std::string, std::uint64_t> changed_;
  std::uint64_t serial_ = 0;
  // Pending batches: the keys each carries, with their serials and values.
  struct Carried {
    std::uint64_t serial;
    float value;
  };
  std::map<std::uint64_t, std::map<std::string, Carried>> pending_;
  std::map<std::string, std::uint64_t> sent_; // key: serial of its newest pending write
  std::uint64_t nextBatch_ = 0, commits_ = 0;
  bool failing_ = false; // a write failed and none has worked since: stay quiet
};

// Storage that outlives a simulated process: the "disk" of the memory backend.
// Its faults are set by tests, and show as a real disk's would.
struct MemoryStorage {
  std::map<std::string, float> values;
  bool unreadable = false; // reads fail
  bool readOnly = false;   // writes fail
  // Writes are confirmed at the next save, as IndexedDB confirms them later.
  bool deferred = false;
  int abortNext = 0;       // deferred batches that abort after they began
  std::uint64_t wipes = 0; // wipe() so far
  // The storage is cleared under the game (the player deleting its data).
  void wipe() {
    values.clear();
    ++wipes;
  }
};

class MemoryBackend final : public PrefBackend {
public:
  explicit MemoryBackend(MemoryStorage& storage) : storage_(storage) {}
  std::string name() const override { return "the preference store"; }
  PrefRead read() override;
  Commit write(std::uint64_t batch, const std::map<std::string, float>& values, bool patient,
               std::string& problem) override;
  std::vector<SettledBatch> settled() override;
  std::optional<float> stored(const std::string& key) const override;
  void release() override;

private:
  Commit apply(const std::map<std::string, float>& values, std::string& problem);
  MemoryStorage& storage_;
  std::uint64_t wipesSeen_ = 0;
  std::vector<std::pair<std::uint64_t, std::map<std::string, float>>> deferred_;
};

// A store on MemoryStorage, for tests and the headless runner.
class MemoryPrefStore final : public PrefStore {
public:
  explicit MemoryPrefStore(MemoryStorage& storage, Diagnostics report = {})
      : PrefStore(std::make_unique<MemoryBackend>(storage), std::move(report)) {}
};

} // namespace velora
