/*
 * Keeps simulated preferences in an SQLite store inside a new temporary directory. The constructor
 * writes the starting values and closes that store, open gives each process a store on the same
 * path, and the destructor deletes the directory.
 */
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/sqlite_store.h"
#include "sim/storage.h"

namespace velora::sim {

namespace {

// A real SQLite store in a temporary directory, removed at the end of the run.
class SqliteStorage final : public Storage {
public:
  SqliteStorage(const std::map<std::string, float>& stored, const Diagnostics& report) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velora-sim-XXXXXX").string();
    // mkdtemp fills in the X's in place, so tmpl holds the real name afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory for the store");
    dir_ = tmpl;
    auto seed = SqlitePrefStore::open(storePath(dir_), report);
    for (const auto& [key, value] : stored) seed->set(key, value);
    seed->close();
  }
  ~SqliteStorage() override {
    // With an error_code, a failed removal does not throw a filesystem_error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::unique_ptr<PrefStore> open(Diagnostics report) override {
    return SqlitePrefStore::open(storePath(dir_), std::move(report));
  }
  void abandon(std::unique_ptr<PrefStore> store) override { store->abandon(); }

private:
  std::string dir_;
};

} // namespace

std::unique_ptr<Storage> makeStorage(const std::map<std::string, float>& stored, const Diagnostics& report) {
  return std::make_unique<SqliteStorage>(stored, report);
}

} // namespace velora::sim
