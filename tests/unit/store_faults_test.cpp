// The preference store on a failing machine: a disk that fills up and a
// directory that goes read-only while the game runs. Saves fail and say so
// once, the values stay in memory, and the first save after the fault clears
// writes them all; nothing stored before is lost or damaged.
#include "platform/sqlite_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "fault_vfs.h"

namespace velora {
namespace {

namespace fs = std::filesystem;
using testing::FaultVfs;

struct StoreFaults : ::testing::Test {
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "velora-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    path = storePath(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<SqlitePrefStore> open(const std::string& at = {}) {
    return SqlitePrefStore::open(at.empty() ? path : at,
                                 [this](const std::string& m) { messages.push_back(m); });
  }
  int mentions(const std::string& text) const {
    int n = 0;
    for (const auto& m : messages) n += m.find(text) != std::string::npos;
    return n;
  }
  bool movedAside(const std::string& in) const {
    for (const auto& e : fs::directory_iterator(in))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
  }
  std::string dir, path;
  std::vector<std::string> messages;
};

TEST_F(StoreFaults, WritesFailingMidRunKeepEveryValueUntilASaveWorks) {
  for (FaultVfs::Fault fault : {FaultVfs::Fault::Full, FaultVfs::Fault::ReadOnly}) {
    SCOPED_TRACE(fault == FaultVfs::Fault::Full ? "full disk" : "read-only directory");
    fs::remove_all(dir);
    fs::create_directories(dir);
    messages.clear();
    FaultVfs vfs;
    auto store = open();
    store->set("coinsA", 100.0f);
    store->set("plain1", 1.0f);
    ASSERT_TRUE(store->save());

    vfs.set(fault);
    store->set("coinsA", 40.0f);
    store->set("plain2", 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store->save());
    EXPECT_GT(vfs.refused(), 0);
    EXPECT_EQ(mentions(path + ": save failed"), 1) << "reported once, not at every save";
    EXPECT_EQ(store->get("coinsA"), 40.0f);
    EXPECT_EQ(store->get("plain2"), 1.0f);

    vfs.set(FaultVfs::Fault::None);
    EXPECT_TRUE(store->save());
    EXPECT_EQ(mentions("saving works again"), 1);
    EXPECT_EQ(store->stored("coinsA"), 40.0f);
    store.reset();

    messages.clear();
    auto again = open();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(again->get("coinsA"), 40.0f);
    EXPECT_EQ(again->get("plain1"), 1.0f);
    EXPECT_EQ(again->get("plain2"), 1.0f);
    EXPECT_FALSE(movedAside(dir));
  }
}

TEST_F(StoreFaults, ADirectoryReadOnlyFromTheStartKeepsValuesInMemory) {
  FaultVfs vfs;
  vfs.set(FaultVfs::Fault::ReadOnly);
  auto store = open();
  EXPECT_FALSE(store->connected());
  EXPECT_EQ(mentions(path), 1);
  store->set("best", 321.0f);
  EXPECT_FALSE(store->save());
  EXPECT_EQ(store->get("best"), 321.0f);
  vfs.set(FaultVfs::Fault::None);
  EXPECT_TRUE(store->save());
  store.reset();
  EXPECT_EQ(open()->get("best"), 321.0f);
}

// A quit while the disk is full loses what was not saved, and says so; what was
// saved before stays.
TEST_F(StoreFaults, AQuitOnAFullDiskKeepsWhatWasSavedBefore) {
  {
    FaultVfs vfs;
    auto store = open();
    store->set("coinsA", 7.0f);
    ASSERT_TRUE(store->save());
    vfs.set(FaultVfs::Fault::Full);
    store->set("coinsA", 8.0f);
    store->close();
    EXPECT_EQ(mentions("could not be saved and are lost"), 1);
  }
  messages.clear();
  EXPECT_EQ(open()->get("coinsA"), 7.0f);
  EXPECT_TRUE(messages.empty());
}

// The same on a real file system that fills up: a small tmpfs in a mount
// namespace of this process alone (root, or CAP_SYS_ADMIN).
TEST_F(StoreFaults, ARealDiskThatFillsUp) {
  const std::string disk = dir + "/disk";
  fs::create_directories(disk);
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("velora-test", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  const std::string at = storePath(disk);
  {
    auto store = open(at);
    for (int i = 0; i < 20; ++i) store->set("key" + std::to_string(i), float(i));
    ASSERT_TRUE(store->save());

    // Fill what is left of the disk.
    const std::string filler = disk + "/filler";
    {
      std::ofstream f(filler, std::ios::binary);
      const std::string block(4096, 'x');
      while (f.write(block.data(), block.size())) f.flush();
    }
    for (int i = 0; i < 2000; ++i)
      store->set("a rather long key to need new pages " + std::to_string(i), float(i));
    EXPECT_FALSE(store->save());
    EXPECT_EQ(mentions(at + ": save failed"), 1);
    EXPECT_EQ(store->get("a rather long key to need new pages 1999"), 1999.0f);

    fs::remove(filler);
    EXPECT_TRUE(store->save());
  }
  messages.clear();
  auto again = open(at);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(again->get("key19"), 19.0f);
  EXPECT_EQ(again->get("a rather long key to need new pages 1999"), 1999.0f);
  EXPECT_FALSE(movedAside(disk));
  again.reset();
  ::umount2(disk.c_str(), MNT_DETACH);
}

// A directory that really goes read-only: the kernel refuses to remount one
// while files on it are open for writing, so the store closes first (as at a
// quit, or between the saves of a game that closes its file) and reopens on a
// read-only bind mount of the same directory.
TEST_F(StoreFaults, ARealDirectoryGoneReadOnlyWhileTheStoreIsClosed) {
  const std::string data = dir + "/data", view = dir + "/view";
  fs::create_directories(data);
  fs::create_directories(view);
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(data.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
  const std::string at = storePath(view);
  auto store = open(at);
  store->set("coinsA", 500.0f);
  ASSERT_TRUE(store->save());
  store->close();

  ASSERT_EQ(::mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  store->set("coinsA", 300.0f);
  EXPECT_FALSE(store->save());
  EXPECT_FALSE(store->save());
  EXPECT_EQ(mentions(at), 1) << "reported once";
  EXPECT_EQ(store->get("coinsA"), 300.0f);

  ASSERT_EQ(::mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr), 0)
      << std::strerror(errno);
  EXPECT_TRUE(store->save());
  store.reset();
  messages.clear();
  EXPECT_EQ(open(at)->get("coinsA"), 300.0f);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(movedAside(data));
  ::umount2(view.c_str(), MNT_DETACH);
}

} // namespace
} // namespace velora
