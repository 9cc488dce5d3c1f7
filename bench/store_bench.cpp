// Cost of SqlitePrefStore::save(): with nothing changed (the per-frame case)
// and with one key changed (one WAL commit, synchronous=NORMAL); and what the
// final screen's per-frame write and save of "currentscore" costs.
#include "platform/sqlite_store.h"
#include "state/prefkeys.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary directory, removed afterwards.
struct TempStore {
  TempStore() {
    std::string templ = (fs::temp_directory_path() / "velora-store-bench-XXXXXX").string();
    if (!::mkdtemp(templ.data())) std::abort();
    dir = templ;
    store = velora::SqlitePrefStore::open(velora::storePath(dir), {});
    for (int i = 0; i < 50; ++i) store->set("pref." + std::to_string(i), float(i));
    if (!store->save()) std::abort();
  }
  ~TempStore() {
    store.reset();
    fs::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<velora::SqlitePrefStore> store;
};

void BM_SaveUnchanged(benchmark::State& state) {
  TempStore t;
  velora::PrefStore& store = *t.store;
  for (auto _ : state) benchmark::DoNotOptimize(store.save());
}
BENCHMARK(BM_SaveUnchanged);

void BM_SaveOneKeyChanged(benchmark::State& state) {
  TempStore t;
  velora::PrefStore& store = *t.store;
  float v = 0.0f;
  for (auto _ : state) {
    store.set("pref.7", v += 1.0f);
    if (!store.save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveOneKeyChanged);

// One run's final screen: 1,000 frames that each write the run's score (the
// same value every frame) and save. Counters: per 1,000 frames, the save
// transactions and the SQLite statements that reached the file.
void BM_FinalScreen1000Frames(benchmark::State& state) {
  TempStore t;
  velora::SqlitePrefStore& store = *t.store;
  float score = 0.0f;
  std::uint64_t transactions = 0, statements = 0;
  for (auto _ : state) {
    score += 1.0f; // every run ends with a new score
    const std::uint64_t transactionsBefore = store.commits(), statementsBefore = store.storageCalls();
    for (int frame = 0; frame < 1000; ++frame) {
      store.set(velora::keys::currentscore, score);
      if (!store.save()) state.SkipWithError("save failed");
    }
    transactions += store.commits() - transactionsBefore;
    statements += store.storageCalls() - statementsBefore;
  }
  state.counters["transactions"] =
      benchmark::Counter(double(transactions), benchmark::Counter::kAvgIterations);
  state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FinalScreen1000Frames)->Unit(benchmark::kMillisecond);

void BM_Get(benchmark::State& state) {
  TempStore t;
  const velora::PrefStore& store = *t.store;
  const std::string key = "pref.7";
  for (auto _ : state) benchmark::DoNotOptimize(store.get(key));
}
BENCHMARK(BM_Get);

} // namespace

BENCHMARK_MAIN();
