// The browser builds' preference store (src/web/store.h) keeps the SQLite
// store's rules: a write is read back at once, a save makes every write so far
// durable, a crash loses only unsaved writes, a value that is not finite is
// never saved, and a failing backend keeps the changes for the next save.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "web/store.h"

namespace velora::web {
namespace {

// Memory storage whose writes can be made to fail.
class FlakyBackend final : public StorageBackend {
public:
  explicit FlakyBackend(MemoryStorage& disk, bool& failing) : memory_(disk), failing_(failing) {}
  std::map<std::string, float> load(std::vector<std::string>& skipped) override {
    return memory_.load(skipped);
  }
  bool write(const std::map<std::string, float>& changed) override {
    ++writes;
    return !failing_ && memory_.write(changed);
  }
  std::optional<float> stored(const std::string& key) const override { return memory_.stored(key); }
  std::string name() const override { return "test storage"; }
  int writes = 0;

private:
  MemoryBackend memory_;
  bool& failing_;
};

struct WebStore : ::testing::Test {
  MemoryStorage disk;
  bool failing = false;
  std::vector<std::string> reports;
  FlakyBackend* backend = nullptr;
  std::unique_ptr<KeyValuePrefStore> open() {
    auto b = std::make_unique<FlakyBackend>(disk, failing);
    backend = b.get();
    return std::make_unique<KeyValuePrefStore>(std::move(b),
                                               [this](const std::string& m) { reports.push_back(m); });
  }
};

TEST_F(WebStore, WritesAreSeenAtOnceAndOnlySavesReachStorage) {
  auto store = open();
  store->set("coinsA", 120);
  EXPECT_EQ(store->get("coinsA"), 120);
  EXPECT_EQ(store->get("never"), 0);
  EXPECT_FALSE(store->stored("coinsA"));
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("coinsA"), 120);
  store->set("coinsA", 80); // a crash now loses this write only
  store.reset();
  store = open();
  EXPECT_EQ(store->get("coinsA"), 120);
  EXPECT_TRUE(store->save());
  store->set("coinsA", 120); // what it holds already
  EXPECT_TRUE(store->save());
  EXPECT_EQ(backend->writes, 0) << "a save with nothing changed does no I/O";
  store->set("fresh", 0); // a first write counts, 0 too
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("fresh"), 0);
}

TEST_F(WebStore, ValuesThatAreNotFiniteAreNeverSaved) {
  auto store = open();
  store->set("score", 5);
  ASSERT_TRUE(store->save());
  for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    store->set("score", bad);
    store->set("coinsA", 7);
    EXPECT_TRUE(store->save());
    EXPECT_EQ(store->stored("score"), 5) << "the storage keeps the previous value";
    EXPECT_EQ(store->stored("coinsA"), 7);
  }
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("key 'score'"), std::string::npos) << reports[0];
}

TEST_F(WebStore, AFailedSaveKeepsTheChangesAndReportsOnce) {
  auto store = open();
  failing = true;
  store->set("plain1", 1);
  EXPECT_FALSE(store->save());
  EXPECT_FALSE(store->save());
  EXPECT_FALSE(store->stored("plain1"));
  EXPECT_EQ(reports.size(), 1u);
  failing = false;
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->stored("plain1"), 1);
  EXPECT_EQ(reports.size(), 2u) << "and once more when saving works again";
}

} // namespace
} // namespace velora::web
