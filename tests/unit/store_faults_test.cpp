// The preference store on a real failing machine: a disk that is full, a
// directory mounted read-only, a file the player may not write, another
// process holding the write lock. Each starts with the player's data on the
// file (wallet 100,000, best 50,000, jet 1), buys jet 2 during the fault, and
// ends with the file holding the purchase on top of that data: what the file
// holds is read even when it cannot be written, a save never waits, and what
// the game holds is written once the fault clears.
//
// Mounting needs privilege (root, or CAP_SYS_ADMIN in a user namespace): these
// tests run in a mount namespace of their own and skip, saying why, where the
// machine does not allow it. The unprivileged-user test needs root to become
// another user, and skips without it.
#include "platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StoreFaults : ::testing::Test {
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "velora-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    for (const std::string& m : mounts) ::umount2(m.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<SqlitePrefStore> open(const std::string& at) {
    return SqlitePrefStore::open(at, [this](const std::string& m) { messages.push_back(m); });
  }
  int mentions(const std::string& text) const {
    int n = 0;
    for (const auto& m : messages) n += m.find(text) != std::string::npos;
    return n;
  }
  // A mount namespace of this process alone, so that nothing mounted here is
  // seen outside; false with `why` where the machine refuses.
  bool privateMounts(std::string& why) {
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
      return true;
    why = std::string("cannot make a mount namespace here: ") + std::strerror(errno);
    return false;
  }
  bool mountAt(const char* source, const std::string& at, const char* type, unsigned long flags,
               const char* data, std::string& why) {
    fs::create_directories(at);
    if (::mount(source, at.c_str(), type, flags, data) == 0) {
      mounts.push_back(at);
      return true;
    }
    why = "cannot mount at " + at + ": " + std::strerror(errno);
    return false;
  }
  // The player's data on the file, closed as the game leaves it at a quit.
  void seed(const std::string& at) {
    auto store = SqlitePrefStore::open(at, {});
    store->set("coinsA", 100000);
    store->set("score", 50000);
    store->set("plain1", 1);
    ASSERT_TRUE(store->save());
  }
  // What a purchase of jet 2 for 10,000 leaves on the file over seed().
  void expectPurchaseOnFile(const std::string& at) {
    messages.clear();
    auto store = open(at);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(store->get("coinsA"), 90000);
    EXPECT_EQ(store->get("score"), 50000);
    EXPECT_EQ(store->get("plain1"), 1);
    EXPECT_EQ(store->get("plain2"), 1);
    for (const auto& e : fs::directory_iterator(fs::path(at).parent_path()))
      EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << "moved aside";
  }
  // The store at `at` during a fault made by `make` (before it opens, or
  // after, per `fromStart`): it reads the player's data, buys, and saves
  // without success until `mend`; then the purchase lands.
  void purchaseDuringFault(const std::string& at, bool fromStart, const std::function<void()>& make,
                           const std::function<void()>& mend) {
    seed(at);
    messages.clear();
    if (fromStart) make();
    auto store = open(at);
    if (!fromStart) make();
    EXPECT_EQ(store->get("coinsA"), 100000) << "the file can be read: it is";
    EXPECT_EQ(store->get("score"), 50000);
    EXPECT_EQ(store->get("plain1"), 1);
    store->set("coinsA", store->get("coinsA") - 10000);
    store->set("plain2", 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store->save());
    EXPECT_EQ(mentions(at + ": save failed"), 1) << "reported once, not at every save";
    EXPECT_EQ(store->get("coinsA"), 90000);
    mend();
    EXPECT_TRUE(store->save());
    EXPECT_EQ(mentions("saving works again"), 1);
    EXPECT_EQ(store->unsaved(), 0u);
    store.reset();
    expectPurchaseOnFile(at);
  }
  std::string dir;
  std::vector<std::string> mounts;
  std::vector<std::string> messages;
};

// A small tmpfs that fills up, from the start or while the game runs.
TEST_F(StoreFaults, ARealDiskThatIsFull) {
  std::string why;
  if (!privateMounts(why)) GTEST_SKIP() << why;
  for (bool fromStart : {true, false}) {
    SCOPED_TRACE(fromStart ? "full from the start" : "fills up while the game runs");
    const std::string disk = dir + (fromStart ? "/start" : "/later");
    if (!mountAt("velora-test", disk, "tmpfs", 0, "size=512k", why)) GTEST_SKIP() << why;
    const std::string filler = disk + "/filler";
    auto fill = [&] {
      std::ofstream f(filler, std::ios::binary);
      const std::string block(4096, 'x');
      while (f.write(block.data(), block.size())) f.flush();
    };
    purchaseDuringFault(storePath(disk), fromStart, fill, [&] { fs::remove(filler); });
  }
}

// A read-only bind mount of the data directory: the game starts on it. The
// kernel refuses to remount read-only while files on it are open for
// writing, so the second case closes the store first, as at a quit.
TEST_F(StoreFaults, ARealReadOnlyMount) {
  std::string why;
  if (!privateMounts(why)) GTEST_SKIP() << why;
  const std::string data = dir + "/data", view = dir + "/view";
  fs::create_directories(data);
  if (!mountAt(data.c_str(), view, nullptr, MS_BIND, nullptr, why)) GTEST_SKIP() << why;
  auto remount = [&](unsigned long flags) {
    ASSERT_EQ(::mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | flags, nullptr), 0)
        << std::strerror(errno);
  };
  purchaseDuringFault(
      storePath(view), true, [&] { remount(MS_RDONLY); }, [&] { remount(0); });

  // Gone read-only between two runs of the game, with a save of the first
  // still in memory: closing saved it, the second reads it and plays on.
  for (const auto& e : fs::directory_iterator(data)) fs::remove_all(e.path());
  const std::string at = storePath(view);
  seed(at);
  remount(MS_RDONLY);
  messages.clear();
  auto store = open(at);
  EXPECT_EQ(store->get("coinsA"), 100000);
  store->set("coinsA", 300);
  EXPECT_FALSE(store->save());
  EXPECT_FALSE(store->save());
  EXPECT_EQ(mentions(at), 1) << "reported once";
  remount(0);
  EXPECT_TRUE(store->save());
  store.reset();
  EXPECT_EQ(open(at)->get("coinsA"), 300);
}

// The file as an unprivileged user sees it: made read-only (0444), or
// another user's in another user's directory. Run as "nobody" in a child.
TEST_F(StoreFaults, AFileThePlayerMayNotWrite) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || !nobody)
    GTEST_SKIP() << "needs root and a user 'nobody' to play as an unprivileged user (running as uid "
                 << ::geteuid() << ")";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  struct Case {
    const char* name;
    bool theirs;   // the directory and file belong to the player (else to root)
    mode_t mode;   // of the file
    bool readable; // by the player
  };
  const Case cases[] = {
      {"a file made read-only (0444)", true, 0444, true},
      {"a file of another user (0644, as older versions made it)", false, 0644, true},
      {"a file of another user (0600)", false, 0600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = dir + "/" + std::to_string(&c - cases);
    fs::create_directories(data);
    ::chmod(dir.c_str(), 0755);
    const std::string at = storePath(data);
    seed(at);
    ASSERT_EQ(::chmod(at.c_str(), c.mode), 0);
    if (c.theirs) {
      ASSERT_EQ(::chown(data.c_str(), uid, gid), 0);
      ASSERT_EQ(::chown(at.c_str(), uid, gid), 0);
    }
    // The child plays; it writes what it read and each save's result to
    // `report`, and waits on `go` while the parent gives write access back.
    int report[2], go[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
      std::vector<float> out;
      {
        auto store = SqlitePrefStore::open(at, {});
        out = {store->get("coinsA"), store->get("score"), store->get("plain1")};
        store->set("coinsA", store->get("coinsA") - 10000);
        store->set("plain2", 1);
        out.push_back(store->save() ? 1 : 0);
        (void)!::write(report[1], out.data(), out.size() * sizeof(float));
        char byte;
        if (::read(go[0], &byte, 1) != 1) ::_exit(4);
        const float saved = store->save() ? 1 : 0;
        (void)!::write(report[1], &saved, sizeof saved);
      }
      ::_exit(0);
    }
    float got[4] = {};
    ASSERT_EQ(::read(report[0], got, sizeof got), ssize_t(sizeof got)) << "the child did not play";
    // What cannot be read is not made up: the game sees nothing, and what it
    // makes from nothing never replaces the file's values.
    EXPECT_EQ(got[0], c.readable ? 100000 : 0) << "the wallet";
    EXPECT_EQ(got[1], c.readable ? 50000 : 0) << "the best score";
    EXPECT_EQ(got[2], c.readable ? 1 : 0) << "jet 1";
    EXPECT_EQ(got[3], 0) << "the save could not be written";
    if (c.theirs) {
      ASSERT_EQ(::chmod(at.c_str(), 0644), 0);
    } else {
      for (const std::string& p : {data, at}) ASSERT_EQ(::chown(p.c_str(), uid, gid), 0);
    }
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    float saved = 0;
    ASSERT_EQ(::read(report[0], &saved, sizeof saved), ssize_t(sizeof saved));
    EXPECT_EQ(saved, 1) << "the save after access came back";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {report[0], report[1], go[0], go[1]}) ::close(fd);
    if (c.readable) {
      expectPurchaseOnFile(at);
    } else {
      auto store = open(at);
      EXPECT_EQ(store->get("coinsA"), 100000);
      EXPECT_EQ(store->get("plain2"), 0);
    }
  }
}

// Another process holds the write lock: a save finds it taken and returns at
// once, where it used to wait out the busy timeout on every frame. Figures
// are ratios in this one run: saves while the lock is held against saves
// that commit.
TEST_F(StoreFaults, AWriteLockHeldByAnotherProcessNeverStallsASave) {
  const std::string at = storePath(dir);
  seed(at);
  auto store = open(at);
  constexpr int kSaves = 20;
  auto saves = [&](float from) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kSaves; ++i) {
      store->set("currentscore", from + float(i));
      store->save();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  const double free = saves(0);

  int locked[2], release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    sqlite3* other = nullptr;
    if (sqlite3_open(at.c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      ::_exit(3);
    (void)!::write(locked[1], "x", 1);
    char byte;
    (void)!::read(release[0], &byte, 1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(locked[0], &byte, 1), 1) << "the other process did not take the lock";
  store->set("coinsA", store->get("coinsA") - 10000);
  store->set("plain2", 1);
  const double blocked = saves(1000);
  EXPECT_EQ(mentions("another program is writing"), 1);
  EXPECT_GT(store->unsaved(), 0u);
  std::cout << "figure: " << kSaves << " saves against a held lock took " << blocked * 1000 << " ms, "
            << kSaves << " that commit " << free * 1000 << " ms\n";
  EXPECT_LT(blocked, 20 * free + 0.001) << "a save waited for the lock";

  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {locked[0], locked[1], release[0], release[1]}) ::close(fd);
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->unsaved(), 0u);
  store.reset();
  expectPurchaseOnFile(at);
}

} // namespace
} // namespace velora
