// Fuzz target: the preference store opening a file of arbitrary bytes. The
// input is the database file and, after it, its write-ahead log:
//   4 bytes (little-endian) n, then n bytes of database, then the log (if any).
// Opening must never crash, and a value saved after opening must read back
// after reopening, whatever the file held: a damaged file is moved aside, never
// a reason to lose what the game saves next.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "fuzz/harness.h"
#include "platform/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

struct Place {
  std::string dir;
  std::ostringstream sink; // the store's reports
  Place() {
    std::string tmpl = (fs::temp_directory_path() / "velora-store-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    std::cerr.rdbuf(sink.rdbuf());
  }
  ~Place() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void empty() {
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path(), ignored);
    sink.str({});
  }
};

void write(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velora;
  static Place place;
  place.empty();
  const std::string in = fuzz::text(data, size);
  std::size_t n = 0;
  for (std::size_t i = 0; i < 4 && i < in.size(); ++i) n |= static_cast<std::size_t>(data[i]) << (8 * i);
  const std::size_t head = std::min<std::size_t>(4, in.size());
  n = std::min(n, in.size() - head);
  const std::string path = storePath(place.dir);
  write(path, in.substr(head, n));
  if (head + n < in.size()) write(path + "-wal", in.substr(head + n));

  bool saved = false;
  {
    auto store = SqlitePrefStore::open(path, {});
    store->set("fuzz", store->get("fuzz") + 1.5f);
    store->set("coinsA", store->get("coinsA") - 10000.0f);
    saved = store->save();
    const float expected = store->get("fuzz");
    store->close();
    if (saved && SqlitePrefStore::open(path, {})->get("fuzz") != expected) {
      std::fprintf(stderr, "a saved value did not read back after reopening\n");
      std::abort();
    }
  }
  return 0;
}
