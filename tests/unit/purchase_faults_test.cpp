// A purchase in the hangar saves the wallet, the jet and the last jet bought
// in one transaction of the store, so whatever stops the game, storage holds
// them all as before the purchase or all as after. Here the game's own hangar
// scene buys every jet in turn on the real store, and is killed at a random
// moment, 1,000 times; and it buys on a disk that is full, reports it and goes
// on, saving both once the disk has room.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "engine_fixture.h"
#include "fault_vfs.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/sqlite_store.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora {
namespace {

namespace fs = std::filesystem;

constexpr float kPrice[] = {0, 10000, 20000, 40000, 80000, 160000, 320000, 640000, 1280000, 2560000};
constexpr float kWallet = 5110000 + 7; // every jet, and 7 coins left
constexpr float kFrame = 1.0f / 60.0f;

// The hangar as the game loads it, on a store of its own.
struct Hangar {
  HeadlessServices services;
  Random random;
  std::unique_ptr<Engine> engine;
  explicit Hangar(PrefStore& prefs) {
    engine = std::make_unique<Engine>(
        EngineDescription{.scenes = velora::testing::gameScenes(), .services = services.wire(prefs, random)});
    engine->loadScene("hangar");
    engine->frame(kFrame);
  }
  // Shows the jet, then presses BUY.
  void buy(int jet) {
    engine->state().selectplayer1.playernummain = static_cast<float>(jet);
    engine->frame(kFrame);
    engine->pressObject(engine->world().find("shop"));
    engine->frame(kFrame);
    engine->releasePointer();
  }
};

struct PurchaseFaults : ::testing::Test {
  void SetUp() override {
    // A kill loses no page cache, so memory-backed files are as good a test
    // and spare the disk two thousand syncs.
    const fs::path tmp = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (tmp / "velora-purchase-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    path = storePath(dir);
    velora::testing::gameScenes(); // read here, so that every forked child has them
  }
  void TearDown() override { fs::remove_all(dir); }
  void freshWallet() {
    for (const char* s : {"", "-wal", "-shm"}) fs::remove(path + s);
    auto s = SqlitePrefStore::open(path, {});
    s->set(keys::coinsA, kWallet);
    s->close();
  }
  std::string dir, path;
};

// Storage is consistent when the jets owned are 1 to m, the wallet is short of
// exactly their prices, and the last jet bought is m.
int checkConsistent(const SqlitePrefStore& s) {
  int m = 0;
  while (m < 9 && s.get(keys::plain[m + 1]) == 1.0f) ++m;
  float spent = 0;
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(s.get(keys::plain[j]), j <= m ? 1.0f : 0.0f) << "jet " << j;
    if (j <= m) spent += kPrice[j];
  }
  EXPECT_EQ(s.get(keys::coinsA), kWallet - spent) << m << " jets bought";
  EXPECT_EQ(s.get(keys::plainum), static_cast<float>(m));
  return m;
}

TEST_F(PurchaseFaults, KilledAtRandomTheWalletAndTheJetsAgree) {
  constexpr int kRounds = 1000;
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  // One round: a child buys every jet, writing a byte after each purchase is
  // on storage, and is killed `delay` after it starts buying: by a timer of
  // its own that sends it SIGKILL, so that the parent's scheduling does not
  // decide the moment. The parent counts the purchases confirmed.
  auto round = [&](std::chrono::microseconds delay, int& confirmed) {
    freshWallet();
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      auto prefs = SqlitePrefStore::open(path, {});
      Hangar hangar(*prefs);
      sigevent kill{};
      kill.sigev_notify = SIGEV_SIGNAL;
      kill.sigev_signo = SIGKILL;
      timer_t timer;
      itimerspec at{};
      at.it_value.tv_sec = static_cast<time_t>(delay.count() / 1000000);
      at.it_value.tv_nsec = static_cast<long>(delay.count() % 1000000) * 1000 + 1; // 0 would disarm it
      if (::timer_create(CLOCK_MONOTONIC, &kill, &timer) != 0 || ::timer_settime(timer, 0, &at, nullptr) != 0)
        ::_exit(2);
      const char bought = 'b';
      for (int jet = 1; jet <= 9; ++jet) {
        hangar.buy(jet);
        if (prefs->stored(keys::plain[jet]) == 1.0f && ::write(fds[1], &bought, 1) != 1) ::_exit(1);
      }
      for (;;) ::pause(); // the timer ends it
    }
    ::close(fds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    confirmed = 0;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1) ++confirmed;
    ::close(fds[0]);
  };

  // How long the nine purchases take, timed here in the parent on a store of its own.
  std::chrono::microseconds whole;
  {
    freshWallet();
    auto prefs = SqlitePrefStore::open(path, {});
    Hangar hangar(*prefs);
    const auto t0 = std::chrono::steady_clock::now();
    for (int jet = 1; jet <= 9; ++jet) hangar.buy(jet);
    whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    ASSERT_EQ(checkConsistent(*prefs), 9);
  }
  int confirmed = 0;
  std::uniform_int_distribution<long> delay(0, whole.count());
  int bought[10] = {};
  for (int r = 0; r < kRounds; ++r) {
    SCOPED_TRACE("round " + std::to_string(r));
    round(std::chrono::microseconds(delay(rng)), confirmed);
    std::vector<std::string> messages;
    auto store = SqlitePrefStore::open(path, [&](const std::string& m) { messages.push_back(m); });
    EXPECT_TRUE(messages.empty()) << "the store did not open cleanly";
    const int m = checkConsistent(*store);
    EXPECT_GE(m, confirmed) << "a purchase confirmed on storage was lost";
    ++bought[m];
    if (::testing::Test::HasFailure()) break;
  }
  std::cout << "killed " << kRounds << " times within the " << whole.count()
            << " us that nine purchases take; jets bought at the kill:";
  for (int m = 0; m <= 9; ++m) std::cout << " " << m << ":" << bought[m];
  std::cout << "\n";
}

TEST_F(PurchaseFaults, APurchaseOnAFullDiskIsReportedAndSavedLater) {
  testing::FaultVfs vfs;
  freshWallet();
  std::vector<std::string> messages;
  auto prefs = SqlitePrefStore::open(path, [&](const std::string& m) { messages.push_back(m); });
  Hangar hangar(*prefs);
  vfs.set(testing::FaultVfs::Fault::Full);
  hangar.buy(1);
  EXPECT_EQ(prefs->get(keys::coinsA), kWallet - kPrice[1]) << "the game goes on with the purchase made";
  EXPECT_EQ(prefs->get(keys::plain[1]), 1.0f);
  EXPECT_EQ(hangar.engine->find("pricelabel").text(), "Purchased");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("save failed"), std::string::npos);
  EXPECT_EQ(prefs->stored(keys::coinsA), kWallet);
  EXPECT_EQ(prefs->stored(keys::plain[1]), std::nullopt);
  for (int i = 0; i < 10; ++i) hangar.engine->frame(kFrame);
  EXPECT_EQ(messages.size(), 1u) << "reported once";

  vfs.set(testing::FaultVfs::Fault::None);
  hangar.engine->frame(kFrame); // the hangar saves the jet to fly every frame
  EXPECT_EQ(prefs->stored(keys::coinsA), kWallet - kPrice[1]);
  EXPECT_EQ(prefs->stored(keys::plain[1]), 1.0f);
  EXPECT_EQ(prefs->stored(keys::plainum), 1.0f);
}

} // namespace
} // namespace velora
