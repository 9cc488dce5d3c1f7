// The preference store's rules on every backend that runs here: memory and
// the SQLite file (the browser's IndexedDB runs the same cases in
// tests/web/browser.test.mjs). One table of faults over the backends: each
// fault starts with the player's data on storage, the game buys a jet during
// the fault, the fault clears, and storage must end holding the purchase on
// top of the player's data, or, where storage could not be read at all, the
// player's data untouched.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "fault_vfs.h"
#include "platform/prefs.h"
#include "platform/sqlite_store.h"

namespace velora {
namespace {

namespace fs = std::filesystem;

enum class Fault {
  WritesFail,          // the storage stops taking writes (a directory gone read-only)
  DiskFull,            // writes fail for want of space
  ReadOnlyFromStart,   // it can be read but never written, from the start
  UnreadableFromStart, // it cannot even be read at the start
  AbortedAfterBegun,   // a commit that began is dropped before it lands
  ClearedMidRun,       // the stored data is deleted while the game runs
  AnotherWriter,       // another program holds the write lock
};

// A backend, and the faults it can be made to show.
class Rig {
public:
  virtual ~Rig() = default;
  virtual std::unique_ptr<PrefStore> open(Diagnostics report) = 0;
  // False when this backend has no such fault.
  virtual bool make(Fault f) = 0;
  virtual void mend(Fault f) = 0;
};

class MemoryRig final : public Rig {
public:
  std::unique_ptr<PrefStore> open(Diagnostics report) override {
    return std::make_unique<MemoryPrefStore>(disk, std::move(report));
  }
  bool make(Fault f) override {
    switch (f) {
    case Fault::WritesFail:
    case Fault::ReadOnlyFromStart:
      disk.readOnly = true;
      return true;
    case Fault::UnreadableFromStart:
      disk.unreadable = true;
      return true;
    case Fault::AbortedAfterBegun:
      disk.deferred = true;
      disk.abortNext = 2;
      return true;
    case Fault::ClearedMidRun:
      disk.wipe();
      return true;
    case Fault::DiskFull:
    case Fault::AnotherWriter:
      return false;
    }
    return false;
  }
  void mend(Fault) override { disk.readOnly = disk.unreadable = false; }
  MemoryStorage disk;
};

class SqliteRig final : public Rig {
public:
  SqliteRig() {
    std::string tmpl = (fs::temp_directory_path() / "velora-prefs-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) dir = tmpl;
    path = storePath(dir);
  }
  ~SqliteRig() override {
    if (other) sqlite3_close(other);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<PrefStore> open(Diagnostics report) override {
    return SqlitePrefStore::open(path, std::move(report));
  }
  bool make(Fault f) override {
    switch (f) {
    case Fault::WritesFail:
    case Fault::ReadOnlyFromStart:
      vfs.set(testing::FaultVfs::Fault::ReadOnly);
      return true;
    case Fault::DiskFull:
      vfs.set(testing::FaultVfs::Fault::Full);
      return true;
    case Fault::UnreadableFromStart:
      vfs.set(testing::FaultVfs::Fault::Unreadable);
      return true;
    case Fault::ClearedMidRun:
      for (const char* s : {"", "-wal", "-shm"}) fs::remove(path + s);
      return true;
    case Fault::AnotherWriter:
      return sqlite3_open(path.c_str(), &other) == SQLITE_OK &&
             sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    case Fault::AbortedAfterBegun:
      return false; // commits are synchronous; a kill in mid-commit is the kill tests'
    }
    return false;
  }
  void mend(Fault) override {
    vfs.set(testing::FaultVfs::Fault::None);
    if (other) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    other = nullptr;
  }
  std::string dir, path;
  testing::FaultVfs vfs;
  sqlite3* other = nullptr;
};

using MakeRig = std::function<std::unique_ptr<Rig>()>;
const std::pair<const char*, MakeRig> kBackends[] = {
    {"memory", [] { return std::make_unique<MemoryRig>(); }},
    {"sqlite", [] { return std::make_unique<SqliteRig>(); }},
};

struct Prefs : ::testing::TestWithParam<int> {
  void SetUp() override { fresh(); }
  // A new backend with nothing stored (one fault VFS at a time).
  void fresh() {
    rig.reset();
    rig = kBackends[GetParam()].second();
  }
  std::unique_ptr<PrefStore> open() {
    return rig->open([this](const std::string& m) { messages.push_back(m); });
  }
  int mentions(const std::string& text) const {
    int n = 0;
    for (const auto& m : messages) n += m.find(text) != std::string::npos;
    return n;
  }
  std::unique_ptr<Rig> rig;
  std::vector<std::string> messages;
};

// The player's data before the game starts: a wallet, a best score, jet 1.
void seed(Rig& rig) {
  auto store = rig.open({});
  store->set("coinsA", 100000);
  store->set("score", 50000);
  store->set("plain1", 1);
  ASSERT_TRUE(store->save());
}

struct Case {
  Fault fault;
  const char* name;
  bool fromStart;  // the fault is there when the store opens
  bool unread;     // storage cannot be read: nothing the game made may reach it
  bool quitInside; // the game quits before the fault clears
};

const Case kFaults[] = {
    {Fault::WritesFail, "writes fail mid-run", false, false, false},
    {Fault::DiskFull, "disk full mid-run", false, false, false},
    {Fault::ReadOnlyFromStart, "read-only from the start", true, false, false},
    {Fault::UnreadableFromStart, "unreadable from the start", true, true, false},
    {Fault::AbortedAfterBegun, "commits aborted after they began", false, false, false},
    {Fault::ClearedMidRun, "data cleared mid-run", false, false, false},
    {Fault::AnotherWriter, "another writer holds the lock", false, false, false},
    {Fault::WritesFail, "a quit while writes fail", false, false, true},
};

TEST_P(Prefs, EveryFaultKeepsThePlayersData) {
  for (const Case& c : kFaults) {
    SCOPED_TRACE(c.name);
    fresh();
    messages.clear();
    seed(*rig);
    std::unique_ptr<PrefStore> store;
    if (c.fromStart && !rig->make(c.fault)) continue;
    store = open();
    if (!c.fromStart && !rig->make(c.fault)) continue;

    // A purchase, as the hangar makes it: jet 2 for 10,000.
    const float wallet = store->get("coinsA");
    EXPECT_EQ(wallet, c.unread ? 0 : 100000) << "what storage holds is read whenever it can be";
    store->set("coinsA", wallet - 10000);
    store->set("plain2", 1);
    for (int i = 0; i < 3; ++i) store->save();
    EXPECT_LE(messages.size(), 2u) << "reported once, not at every save";
    EXPECT_EQ(store->get("coinsA"), wallet - 10000) << "the game plays on";

    if (c.quitInside) {
      store.reset();
      EXPECT_EQ(mentions("could not be saved and are lost"), 1);
    } else {
      rig->mend(c.fault);
      for (int i = 0; i < 3 && (!store->readable() || store->unsaved() > 0); ++i) store->save();
      EXPECT_TRUE(store->readable());
      EXPECT_EQ(store->unsaved(), 0u);
      store.reset();
    }

    auto after = open();
    const bool kept = !c.unread && !c.quitInside;
    EXPECT_EQ(after->get("coinsA"), kept ? 90000 : 100000);
    EXPECT_EQ(after->get("score"), 50000);
    EXPECT_EQ(after->get("plain1"), 1);
    EXPECT_EQ(after->get("plain2"), kept ? 1 : 0);
  }
}

TEST_P(Prefs, WritesAreSeenAtOnceAndOnlySavesReachStorage) {
  auto store = open();
  store->set("coinsA", 120);
  EXPECT_EQ(store->get("coinsA"), 120);
  EXPECT_EQ(store->get("never"), 0);
  EXPECT_FALSE(store->stored("coinsA"));
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("coinsA"), 120);
  store->set("coinsA", 80);
  store->abandon(); // a crash loses this write only
  EXPECT_EQ(store->get("coinsA"), 120) << "the store shows storage again";
  store = open();
  EXPECT_EQ(store->get("coinsA"), 120);
  const std::uint64_t batches = store->batches();
  store->set("coinsA", 120); // what it holds already
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->batches(), batches) << "a save with nothing changed does no I/O";
  store->set("fresh", 0); // a first write counts, 0 too
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("fresh"), 0);
  EXPECT_EQ(store->values(), (std::map<std::string, float>{{"coinsA", 120}, {"fresh", 0}}));
  EXPECT_TRUE(messages.empty());
}

TEST_P(Prefs, ValuesThatAreNotFiniteAreNeverSaved) {
  auto store = open();
  store->set("score", 5);
  ASSERT_TRUE(store->save());
  for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    store->set("score", bad);
    store->set("coinsA", bad > 0 ? 7.0f : 8.0f);
    EXPECT_TRUE(store->save());
    EXPECT_EQ(store->stored("score"), 5) << "storage keeps the previous value";
    EXPECT_EQ(store->stored("coinsA"), bad > 0 ? 7.0f : 8.0f);
  }
  ASSERT_EQ(mentions("key 'score'"), 2);
  EXPECT_EQ(mentions("not a finite number"), 2);
}

// A commit still in flight when the game writes the key again: the key is
// clean only when the newer value has landed.
TEST(PrefsInFlight, AKeyIsCleanOnlyOnceItsNewestValueLands) {
  MemoryStorage disk;
  disk.deferred = true;
  MemoryPrefStore store(disk);
  store.set("coinsA", 1);
  EXPECT_TRUE(store.save()); // begun
  store.set("coinsA", 2);
  disk.abortNext = 1; // the first commit is dropped
  EXPECT_TRUE(store.save());
  EXPECT_EQ(store.unsaved(), 1u);
  EXPECT_FALSE(disk.values.count("coinsA"));
  EXPECT_TRUE(store.save()); // the second lands
  EXPECT_EQ(disk.values.at("coinsA"), 2);
  EXPECT_EQ(store.unsaved(), 0u);
  EXPECT_EQ(store.commits(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, Prefs, ::testing::Range(0, int(std::size(kBackends))),
                         [](const auto& info) { return std::string(kBackends[info.param].first); });

} // namespace
} // namespace velora
