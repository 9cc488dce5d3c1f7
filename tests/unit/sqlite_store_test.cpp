/*
 * Drives the preferences store against real files: each test gets its own temporary directory,
 * opens stores there through the fixture, and reopens them to see what really reached the disk. A
 * value passes through three stages that the tests keep apart: set changes what get returns, save
 * or closing moves it to the file, and stored tells what the file holds. Calling abandon drops
 * unsaved changes and so stands for a crash. Messages from stores opened through the fixture
 * gather in one list, so a test clears it before checking what a later step reports. Other
 * processes, killed writers, damaged files and changed permissions are produced for real rather
 * than simulated.
 */
#include "platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velora {
namespace {

namespace fs = std::filesystem;

// The message callback handed to each store captures this fixture, so a store must be destroyed
// before the fixture is.
class SqliteStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string and not a literal.
    std::string templ = (fs::temp_directory_path() / "velora-store-XXXXXX").string();
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // dir.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
    path = storePath(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the owner full rights on the entries below dir so that remove_all can get into them.
    // The top directory itself is not covered: a test that restricts it has to restore it.
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  // An empty name means the fixture's own path. The returned pointer owns the store, so
  // open()->set(key, value) on its own line opens, writes, saves and closes in one statement.
  std::unique_ptr<SqlitePrefStore> open(const std::string& at = {},
                                        std::chrono::milliseconds busy = SqliteBackend::kDefaultBusyTimeout) {
    return SqlitePrefStore::open(
        at.empty() ? path : at, [this](const std::string& m) { messages.push_back(m); }, busy);
  }

  // Searches all messages since the list was last cleared, so a match may come from an earlier
  // store unless the test clears it first.
  bool mentioned(const std::string& text) const {
    for (const auto& m : messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  // Size and modification time of the store and its companions.
  std::vector<std::int64_t> fileStamps() const {
    std::vector<std::int64_t> s;
    for (const std::string& f : {path, path + "-wal", path + "-shm"}) {
      // Zeroed so that a missing file contributes three zeros. The result then has nine numbers in
      // any case, and a companion that appears or vanishes shows up as a difference.
      struct stat st {};
      ::stat(f.c_str(), &st);
      s.insert(s.end(), {st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec});
    }
    return s;
  }

  // Files next to the store whose name marks them as moved aside.
  std::vector<fs::path> damagedFiles(const std::string& suffix = {}) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      // Without a suffix only the main files count, so one move gives one result even if its -wal
      // went along. With the suffix "-wal" only those companions are returned.
      bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("prefs.sqlite3.damaged-") &&
          (suffix.empty() ? !companion : name.ends_with(suffix)))
        found.push_back(entry.path());
    }
    return found;
  }

  std::string dir;
  std::string path;
  // Shared by all stores opened through open(), in the order the messages came.
  std::vector<std::string> messages;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
  // empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the function returns.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on its own connection, as another program would.
void rawExec(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // Creates the file if it does not exist, which is how the tests plant databases the store did
  // not make.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
  // On success err is still null, which sqlite3_free accepts.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Comparing floats with == would call 0.0f and -0.0f equal; their bits differ in the sign,
// 0x00000000 against 0x80000000.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST_F(SqliteStoreTest, AwkwardValuesSurviveReopenBitForBit) {
  const std::vector<std::pair<std::string, float>> cases = {
      {"ten.million", 10000000.0f},
      {"negative", -3.5f},
      {"next.after.four", 4.0000005f},
      {"tenth", 0.1f},
      {"small", 1e-5f},
      {"negative.zero", -0.0f},
      {"max", FLT_MAX},
      {"lowest", -FLT_MAX},
      {"min.normal", FLT_MIN},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"negative.denormal", -3 * std::numeric_limits<float>::denorm_min()},
      {"key with 'quotes', spaces and \xc3\xbcnicode", 42.0f},
  };
  {
    auto store = open();
    for (const auto& [key, value] : cases) store->set(key, value);
    // The explicit save puts 7 on file and the closing save must replace it with 0.1, so this key
    // also covers an update of an existing row.
    store->set("tenth", 7.0f); // overwritten below: the last write wins
    ASSERT_TRUE(store->save());
    store->set("tenth", 0.1f);
  } // closing saves
  auto store = open();
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(bits(store->get(key)), bits(value));
    ASSERT_TRUE(store->stored(key).has_value());
    EXPECT_EQ(bits(*store->stored(key)), bits(value));
  }
  // A key never written reads as 0 through get, and only stored can tell it from a key that holds
  // 0.
  EXPECT_EQ(store->get("never.written"), 0.0f);
  EXPECT_FALSE(store->stored("never.written").has_value());
  EXPECT_TRUE(messages.empty());
}

TEST_F(SqliteStoreTest, ChangesNotSavedBeforeACrashAreLost) {
  {
    auto store = open();
    store->set("kept", 1.0f);
    ASSERT_TRUE(store->save());
    store->set("kept", 2.0f);
    store->set("unsaved", 3.0f);
    // stored answers with the last saved value even while a newer one waits, where get would
    // already give 2.
    EXPECT_EQ(store->stored("kept"), 1.0f);
    EXPECT_FALSE(store->stored("unsaved").has_value());
    // Without this the destructor would save 2 and 3, and the reopened store would find them.
    store->abandon();
  }
  auto store = open();
  EXPECT_EQ(store->get("kept"), 1.0f);
  EXPECT_EQ(store->get("unsaved"), 0.0f);
}

TEST_F(SqliteStoreTest, SaveWithNothingChangedTouchesNoFile) {
  auto store = open();
  store->set("a", 1.0f);
  ASSERT_TRUE(store->save());
  // Taken after the first save, which creates the file and its companions; earlier stamps would
  // differ for that reason alone.
  auto before = fileStamps();
  std::uint64_t calls = store->storageCalls();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(store->save());
  EXPECT_EQ(store->storageCalls(), calls);
  EXPECT_EQ(fileStamps(), before);

  // The counterpart: a real change must raise the counter, or the equality above would also hold
  // for a counter that never moves.
  store->set("a", 2.0f);
  ASSERT_TRUE(store->save());
  EXPECT_GT(store->storageCalls(), calls);
}

// The final screen writes and saves one key every frame with a value that does
// not change: only a write that changes what the key holds may reach the file.
TEST_F(SqliteStoreTest, OnlyWritesThatChangeAKeyReachTheFile) {
  // Each case sets up what the file holds and what was dropped, then repeats one write for 1,000
  // frames. At most the first frame may cause a commit, since from then on the key already holds
  // the value.
  struct Case {
    const char* name;
    std::optional<float> saved;   // on file before (nullopt: never written)
    std::optional<float> dropped; // then written and abandoned unsaved
    float write;                  // written and saved on each of 1,000 frames
    bool stores;                  // the frames save once (else never)
  };
  const Case cases[] = {
      {"the value the key holds", 35.0f, std::nullopt, 35.0f, false},
      {"zero over a stored zero", 0.0f, std::nullopt, 0.0f, false},
      {"zero to a key never written", std::nullopt, std::nullopt, 0.0f, true},
      {"negative zero over zero", 0.0f, std::nullopt, -0.0f, true},
      {"a new value", 35.0f, std::nullopt, 36.0f, true},
      {"the value of a dropped write", 35.0f, 36.0f, 36.0f, true},
  };
  const std::string key = "currentscore";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directory(dir);
    // The temporary store closes at the end of the statement, which saves the value before the
    // next open reads it.
    if (c.saved) open()->set(key, *c.saved);
    auto store = open();
    if (c.dropped) {
      store->set(key, *c.dropped);
      // The store stays in use after abandon. With 35 on file and 36 dropped, writing 36 again
      // must count as a change; comparing it with the dropped value would leave 35 on file.
      store->abandon();
    }
    const std::uint64_t transactions = store->commits(), calls = store->storageCalls();
    const auto before = fileStamps();
    for (int frame = 0; frame < 1000; ++frame) {
      store->set(key, c.write);
      ASSERT_TRUE(store->save());
    }
    // Counted from the baseline taken after opening, so commits made while opening do not matter.
    EXPECT_EQ(store->commits() - transactions, c.stores ? 1u : 0u);
    if (!c.stores) {
      EXPECT_EQ(store->storageCalls(), calls);
      EXPECT_EQ(fileStamps(), before);
    }
    store->abandon(); // a crash: only what reached the file counts
    store = open();
    // For zero written to a new key, get would return 0 even if nothing had been saved; only the
    // presence of a stored value proves the write.
    ASSERT_TRUE(store->stored(key).has_value());
    EXPECT_EQ(bits(*store->stored(key)), bits(c.write));
    EXPECT_EQ(bits(store->get(key)), bits(c.write));
  }
}

// What stands at a path, looked at without following a link: enough to tell
// that an entry moved aside is the one that was there.
std::string entryImage(const fs::path& p) {
  // Does not follow links, so a dangling link is reported as a link and not as missing. Contents
  // are read for regular files only, because opening a named pipe for reading would block.
  auto status = fs::symlink_status(p);
  if (fs::is_symlink(status)) return "link to " + fs::read_symlink(p).string();
  if (fs::is_regular_file(status)) return "file " + readFile(p);
  if (fs::is_directory(status)) return "directory";
  if (fs::is_fifo(status)) return "named pipe";
  return "nothing";
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndReplaced) {
  // A database big enough to span many pages, for truncating.
  auto makeStore = [&] {
    // The store closes when the lambda returns, so the file is complete before a case cuts or
    // extends it.
    auto store = open();
    for (int i = 0; i < 400; ++i) store->set("some.fairly.long.key.name." + std::to_string(i), float(i));
  };
  // Outside the store's own names; links lead here.
  const fs::path elsewhere = fs::path(dir) / "elsewhere";
  const fs::path otherDb = elsewhere / "other.sqlite3";
  // Filled in the first round and compared after both, so a write through the link in either round
  // is noticed.
  std::string otherBytes;
  struct Case {
    const char* name;
    // Runs once per round, with nothing at path beforehand, and leaves there what the store has to
    // cope with.
    std::function<void()> damage;
    const char* problem;                 // part of the message
    std::function<void()> check = [] {}; // after the store has opened and closed
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [&] {
         std::string bytes(8192, '\0');
         // The fixed seed gives the same garbage on each run, so a failure can be repeated.
         std::minstd_rand rng(7);
         for (char& c : bytes) c = char(rng());
         writeFile(path, bytes);
         writeFile(path + "-wal", "stale companion");
       },
       "not an SQLite database"},
      // SQLite alone takes a 1-byte file for an empty database.
      {"one byte", [&] { writeFile(path, "x"); }, "1 byte long"},
      {"truncated to half",
       [&] {
         makeStore();
         fs::resize_file(path, fs::file_size(path) / 2);
       },
       "database is damaged"},
      {"truncated inside the header",
       [&] {
         makeStore();
         // An SQLite header is 100 bytes long, so 60 bytes cut it off before its end.
         fs::resize_file(path, 60);
       },
       "database is damaged"},
      {"dangling symbolic link", [&] { fs::create_symlink(elsewhere / "made.sqlite3", path); },
       "symbolic link", [&] { EXPECT_FALSE(fs::exists(elsewhere / "made.sqlite3")) << "followed the link"; }},
      {"symbolic link to another database",
       [&] {
         // The target lies outside the store's names and survives the first round; creating its
         // table a second time would fail.
         if (!fs::exists(otherDb)) {
           rawExec(otherDb.string(), "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                     "INSERT INTO prefs VALUES('theirs', 7);");
           otherBytes = readFile(otherDb);
         }
         fs::create_symlink(otherDb, path);
       },
       "symbolic link",
       [&] {
         EXPECT_EQ(readFile(otherDb), otherBytes) << "wrote through the link";
         EXPECT_FALSE(fs::exists(otherDb.string() + "-wal"));
       }},
      {"companion that is a symbolic link",
       [&] {
         // The main file is sound here. The linked companion alone is reason enough to move the
         // store aside and start empty.
         makeStore();
         fs::create_symlink(elsewhere / "wal", path + "-wal");
       },
       "symbolic link", [&] { EXPECT_FALSE(fs::exists(elsewhere / "wal")) << "followed the link"; }},
      {"directory", [&] { fs::create_directory(path); }, "a directory"},
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a named pipe"},
  };
  // One case; a failed assertion ends only that case.
  auto run = [&](const Case& c) {
    // Starts each case with no moved files left, which the count per round below relies on.
    fs::remove_all(dir);
    fs::create_directories(elsewhere);
    // Twice in a row: the second move must not overwrite the first.
    for (int round = 0; round < 2; ++round) {
      // In the second round this removes the good store the first one left, while the file moved
      // aside earlier stays.
      fs::remove(path);
      c.damage();
      // Taken before opening, because opening moves the entry away.
      std::string original = entryImage(path);
      messages.clear();
      {
        auto store = open();
        EXPECT_TRUE(store->readable());
        EXPECT_TRUE(mentioned(path)) << "no message naming the file";
        EXPECT_TRUE(mentioned(c.problem));
        EXPECT_TRUE(mentioned("moved aside"));
        // The damaged stores were written with 1 under this key and the linked database holds 7
        // under "theirs", so 0 shows that nothing was carried over.
        EXPECT_EQ(store->get("some.fairly.long.key.name.1"), 0.0f);
        EXPECT_EQ(store->get("theirs"), 0.0f);
        store->set("fresh", 5.0f);
      }
      c.check();
      auto moved = damagedFiles();
      // One moved file after the first round and two after the second; a count of 1 in the second
      // would mean the earlier one was overwritten.
      ASSERT_EQ(moved.size(), size_t(round + 1));
      bool preserved = false;
      for (const auto& m : moved) preserved = preserved || entryImage(m) == original;
      EXPECT_TRUE(preserved) << "what stood there was not kept as it was";
      messages.clear();
      // Opening again must be silent: the replacement is a healthy store and holds what was saved
      // into it.
      auto store = open();
      EXPECT_EQ(store->get("fresh"), 5.0f);
      EXPECT_TRUE(messages.empty());
    }
    const std::string name = c.name;
    // These two cases plant a -wal file themselves, so one must have been moved along in each of
    // the two rounds.
    if (name == "garbage bytes" || name == "companion that is a symbolic link") {
      EXPECT_EQ(damagedFiles("-wal").size(), 2u) << "companion file left next to the new store";
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

// A database of another program is never written, nor moved: the game plays
// on with nothing stored, saves nothing, and says so. A database with nothing
// in it yet, and a store of the game from before it carried the game's mark,
// are the game's.
TEST_F(SqliteStoreTest, ADatabaseOfAnotherProgramIsLeftUntouched) {
  struct Case {
    const char* name;
    const char* sql;
    // Decides all expectations below: whether the store is readable, whether a save succeeds, and
    // whether the file may change.
    bool ours;
  };
  const Case cases[] = {
      {"another table",
       "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);", false},
      {"a table prefs of another layout",
       "CREATE TABLE prefs(name TEXT, amount INTEGER, note TEXT); INSERT INTO prefs VALUES('volume', 3, "
       "'x');",
       false},
      {"the game's table beside another",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); CREATE TABLE notes(t TEXT);",
       false},
      {"the game's table with another program's mark",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); INSERT INTO prefs "
       "VALUES('coinsA', 5);"
       "PRAGMA application_id=1234;",
       false},
      {"an empty database", "PRAGMA user_version=0; VACUUM;", true},
      {"the game's table from before the mark",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); INSERT INTO prefs "
       "VALUES('coinsA', 5);",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directory(dir);
    rawExec(path, c.sql);
    const std::string before = readFile(path);
    messages.clear();
    {
      auto store = open();
      EXPECT_EQ(store->readable(), c.ours);
      // Writes in the foreign cases too, so that there is something to refuse. In the game's own
      // files the result is 0 + 1 = 1 for the empty database and 5 + 1 = 6 for the older table.
      store->set("coinsA", store->get("coinsA") + 1);
      EXPECT_EQ(store->save(), c.ours);
    }
    if (c.ours) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(open()->get("coinsA"), std::string(c.name) == "an empty database" ? 1.0f : 6.0f);
      continue;
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
    EXPECT_TRUE(readFile(path) == before) << "the file was written";
    EXPECT_EQ(fs::directory_iterator(dir)->path(), fs::path(path)) << "a file was added or moved";
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(mentioned(path + ": an SQLite database of another program") ||
                mentioned(path + ": a database of another program"))
        << messages.front();
    EXPECT_TRUE(mentioned("left as it is"));
    EXPECT_TRUE(mentioned("could not be saved"));
  }
}

// What the game creates is the user's alone: directories 0700 (parents too),
// the store and its companions 0600, whatever the umask lets through.
TEST_F(SqliteStoreTest, WhatTheGameCreatesIsTheUsersAlone) {
  // With this umask, files and directories made with the usual modes would end up 0644 and 0755,
  // so 0600 and 0700 have to be asked for by the game. The mask belongs to the whole process and
  // is put back at the end.
  const mode_t mask = ::umask(022);
  const std::string data = defaultDataDir(dir + "/home/share/velora");
  auto store = open(storePath(data));
  store->set("coinsA", 1);
  ASSERT_TRUE(store->save());
  auto mode = [](const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits and keeps the permissions.
    return st.st_mode & 0777;
  };
  for (const std::string& d : {dir + "/home", dir + "/home/share", data}) EXPECT_EQ(mode(d), 0700u) << d;
  // Checked while the store is open, since SQLite deletes -wal and -shm when the last connection
  // closes.
  for (const char* s : {"", "-wal", "-shm"}) EXPECT_EQ(mode(storePath(data) + s), 0600u) << s;
  // A directory that was there keeps its mode.
  fs::create_directory(dir + "/open");
  fs::permissions(dir + "/open", fs::perms(0755));
  defaultDataDir(dir + "/open/velora");
  EXPECT_EQ(mode(dir + "/open"), 0755u);
  ::umask(mask);
}

// The data directory is the user's to place, a link to elsewhere included.
TEST_F(SqliteStoreTest, DataDirectoryReachedThroughALinkIsUsed) {
  fs::create_directory(dir + "/real");
  // Here a directory on the way is the link, which is allowed; a link in place of the store file
  // itself is moved aside.
  fs::create_directory_symlink(dir + "/real", dir + "/data");
  const std::string at = storePath(dir + "/data");
  open(at)->set("kept", 3.0f);
  auto store = open(at);
  EXPECT_TRUE(store->readable());
  EXPECT_EQ(store->get("kept"), 3.0f);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(storePath(dir + "/real"))));
}

TEST_F(SqliteStoreTest, UnusableRowsAreSkippedAndTheRestKept) {
  {
    auto store = open();
    store->set("good", 1.5f);
  }
  // SQLite cannot hold a NaN (it becomes NULL, which the table refuses), so
  // infinities, text and out-of-range numbers stand for it.
  rawExec(path, "INSERT INTO prefs VALUES('inf', 9e999), ('minus.inf', -9e999), ('text', 'loud'),"
                "('blob', x'00ff'), ('huge', 1e300), ('integer', 7);");
  // SQLite reads 9e999 as infinity because it exceeds a double. 1e300 fits a double but not a
  // float, whose largest value is about 3.4e38.
  auto store = open();
  EXPECT_TRUE(store->readable());
  // Bad rows are not damage: the file stays in place and its good rows remain usable.
  EXPECT_TRUE(damagedFiles().empty());
  EXPECT_EQ(store->get("good"), 1.5f);
  EXPECT_EQ(store->get("integer"), 7.0f);
  for (const char* bad : {"inf", "minus.inf", "text", "blob", "huge"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(store->get(bad), 0.0f);
    // Appended rather than "'" + std::string(bad): GCC 12 sees a false overlap
    // in that operator+ at -O3 (-Wrestrict).
    EXPECT_TRUE(mentioned(std::string(1, '\'').append(bad).append(1, '\'')));
  }
  EXPECT_TRUE(mentioned(path));

  // A skipped key is not blocked; writing it replaces the unusable row.
  store->set("text", 2.0f);
  ASSERT_TRUE(store->save());
  EXPECT_EQ(store->stored("text"), 2.0f);

  // A non-finite value from the game is not written over the stored one.
  store->set("good", std::numeric_limits<float>::quiet_NaN());
  // The save reports success although the NaN was left out, so the return value alone does not
  // show that a value was refused; the message does.
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("good"), 1.5f);
  EXPECT_TRUE(mentioned("not saved"));
}

// A directory that is a plain file cannot hold the store, even for root.
TEST_F(SqliteStoreTest, UnwritableLocationKeepsValuesInMemoryUntilItWorks) {
  std::string blocked = dir + "/data";
  writeFile(blocked, "in the way");
  // The store's parent directory would have to be the plain file written above, so it cannot be
  // created.
  std::string at = storePath(blocked);
  auto store = open(at);
  EXPECT_TRUE(store->readable()) << "nothing can be there: nothing to read";
  EXPECT_TRUE(messages.empty());

  store->set("volume", 0.25f);
  EXPECT_EQ(store->get("volume"), 0.25f);
  // Each save tries again and fails, but only the first failure is reported, so a game saving
  // every frame does not flood the log.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(store->save());
  EXPECT_EQ(messages.size(), 1u) << "every failing save was reported";
  EXPECT_TRUE(mentioned(at));

  fs::remove(blocked);
  // No new set is needed: the value from before the failures is still pending, and the save also
  // creates the missing directory.
  EXPECT_TRUE(store->save());
  EXPECT_TRUE(mentioned("works again"));
  EXPECT_EQ(store->stored("volume"), 0.25f);
  // Closes the store first, so the next open gets its value from the file and not from memory.
  store.reset();
  EXPECT_EQ(open(at)->get("volume"), 0.25f);
}

TEST_F(SqliteStoreTest, ReadOnlyDirectoryFailsSavesAndKeepsChanges) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes through file permissions; see the unwritable-location test";
  {
    auto store = open();
    store->set("a", 1.0f);
  }
  // The directory can still be searched but not written, so SQLite cannot create companion files
  // in it either.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(path, fs::perms::owner_read);
  auto store = open();
  store->set("a", 2.0f);
  EXPECT_FALSE(store->save());
  EXPECT_TRUE(mentioned(path));
  fs::permissions(dir, fs::perms::owner_all);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  // The same store retries its pending change once the permissions are back.
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("a"), 2.0f);
}

TEST_F(SqliteStoreTest, SaveBlockedByAnotherWriterKeepsChanges) {
  auto store = open({}, std::chrono::milliseconds(50));
  store->set("a", 1.0f);
  ASSERT_TRUE(store->save());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, without having to change anything.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->set("a", 2.0f);
  EXPECT_FALSE(store->save());
  // A failed save moves nothing: the file keeps 1 while the game goes on reading 2.
  EXPECT_EQ(store->stored("a"), 1.0f);
  EXPECT_EQ(store->get("a"), 2.0f);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("a"), 2.0f);
}

// Saves never wait for the other writer (a save that finds the file locked
// is retried by the next); closing waits, and then every key is there.
TEST_F(SqliteStoreTest, TwoProcessesWritingOneFileKeepEveryKey) {
  constexpr int kWrites = 200;
  auto writer = [&](const std::string& prefix) {
    auto store = open();
    for (int i = 0; i < kWrites; ++i) {
      store->set(prefix + std::to_string(i % 10), float(i));
      store->set(prefix + "last", float(i));
      // The result is ignored on purpose, because a save that meets the other writer's lock keeps
      // its changes for a later one.
      store->save();
    }
    store->close();
    return store->unsaved() == 0;
  };
  // The temporary store is closed before the fork, so no SQLite connection is carried into the
  // child, which SQLite does not allow.
  open()->set("shared", 1.0f); // create the file before both start

  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  // _exit ends the child without returning into the test framework; otherwise it would run the
  // remaining checks and delete the shared directory.
  if (child == 0) ::_exit(writer("child.") ? 0 : 1);
  EXPECT_TRUE(writer("parent."));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  messages.clear();
  auto store = open();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(store->get("shared"), 1.0f);
  for (const char* prefix : {"child.", "parent."}) {
    SCOPED_TRACE(prefix);
    EXPECT_EQ(store->get(std::string(prefix) + "last"), float(kWrites - 1));
    // Each key was last written in the final ten steps: key 3 at i = 193, and 200 - 10 + 3 = 193.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(store->get(prefix + std::to_string(k)), float(kWrites - 10 + k));
  }
}

TEST_F(SqliteStoreTest, WriterKilledAtRandomKeepsEverySavedValue) {
  std::random_device seedSource;
  unsigned seed = seedSource();
  // Shown with a failure, so the same delays can be used again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 20000);

  // The rounds share one file, so each opens what the previous kill left behind.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ::close(fds[0]);
      auto store = SqlitePrefStore::open(path, {});
      // Carries on from what the previous round left.
      for (std::int32_t i = std::int32_t(store->get("counter")) + 1;; ++i) {
        store->set("counter", float(i));
        store->set("half", float(i) * 0.5f);
        store->set("other." + std::to_string(i % 7), float(i));
        // Reports a number only after its save succeeded, so whatever the parent reads from the
        // pipe must be on file.
        if (store->save() && ::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
      }
    }
    ::close(fds[1]);
    // Kill it while it is writing, not while it starts up.
    std::int32_t last = 0, value = 0;
    // Blocks until the first save is reported; a short read means the child ended before that.
    bool started = ::read(fds[0], &last, sizeof last) == sizeof last;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(started && WIFSIGNALED(status)) << "the writer stopped by itself";
    // Numbers sent before the kill are still in the pipe. The loop ends at end of file, which
    // comes only because the parent closed its own writing end.
    int saves = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) last = value, ++saves;
    ::close(fds[0]);
    SCOPED_TRACE("killed after " + std::to_string(saves) + " more saves");

    messages.clear();
    auto store = open();
    EXPECT_TRUE(messages.empty()) << "the file did not open cleanly";
    float counter = store->get("counter");
    // The file may be ahead of the pipe: if the child dies between saving 42 and reporting it,
    // last is 41 and the file holds 42.
    EXPECT_GE(counter, float(last));
    // Keys saved together are there together.
    EXPECT_EQ(store->get("half"), counter * 0.5f);
    if (counter > 0) {
      // The save that wrote the counter wrote this key too: with the counter at 16, "other.2" must
      // hold 16.
      EXPECT_EQ(store->get("other." + std::to_string(int(counter) % 7)), counter);
    }
  }
  EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(SqliteStoreTest, DataDirFollowsOverrideThenEnvironment) {
  struct Case {
    const char* cli;
    const char* velora;
    const char* xdg;
    const char* expected;
  };
  // The first source that is set wins: the argument, VELORA_DATA_DIR, XDG_DATA_HOME, then HOME. A
  // relative XDG_DATA_HOME is passed over, as the fourth case shows.
  const Case cases[] = {
      {"cli", "v", "/X", "cli"},
      {"", "v", "/X", "v"},
      {"", nullptr, "/X", "/X/velora"},
      {"", nullptr, "relative", "home/.local/share/velora"},
      {"", nullptr, nullptr, "home/.local/share/velora"},
  };
  auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    // Copies the text, because a later setenv may invalidate the pointer getenv returned.
    return v;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    // A variable that was not set is removed again rather than left empty.
    v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
  };
  auto saved = std::make_tuple(keep("VELORA_DATA_DIR"), keep("XDG_DATA_HOME"), keep("HOME"));
  // Relative names resolve inside the temp directory.
  auto under = [&](std::string p) { return p.empty() ? p : dir + "/" + (p[0] == '/' ? p.substr(1) : p); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    c.velora ? ::setenv("VELORA_DATA_DIR", under(c.velora).c_str(), 1) : ::unsetenv("VELORA_DATA_DIR");
    if (!c.xdg)
      ::unsetenv("XDG_DATA_HOME");
    else
      ::setenv("XDG_DATA_HOME", c.xdg[0] == '/' ? under(c.xdg).c_str() : c.xdg, 1);
    ::setenv("HOME", under("home").c_str(), 1);
    std::string got = defaultDataDir(under(c.cli));
    EXPECT_EQ(got, under(c.expected));
    // The directory must exist on return, not just be named.
    EXPECT_TRUE(fs::is_directory(got));
  }
  restore("VELORA_DATA_DIR", std::get<0>(saved));
  restore("XDG_DATA_HOME", std::get<1>(saved));
  restore("HOME", std::get<2>(saved));
  // Fixes the file name, which damagedFiles also relies on in its prefix.
  EXPECT_EQ(storePath("/some/dir"), "/some/dir/prefs.sqlite3");
}

} // namespace
} // namespace velora
