#pragma once
// Where the simulated processes of one run keep their preferences: storage
// that outlives each process, and a store on it for each. Natively it is an
// SQLite file in a temporary directory (storage_sqlite.cpp); the WebAssembly
// build brings its own (src/web/sim_storage.cpp).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/diagnostics.h"
#include "platform/prefs.h"

namespace velora::sim {

class Storage {
public:
  virtual ~Storage() = default;
  // The store of a new process, holding what earlier processes saved; the
  // store's problem messages go to `report`.
  virtual std::unique_ptr<PrefStore> open(Diagnostics report) = 0;
  // The process dies: its store goes away without saving.
  virtual void abandon(std::unique_ptr<PrefStore> store) = 0;
};

// Storage that holds `stored` before any process starts, and is removed with
// the object; a problem in writing `stored` there goes to `report`.
std::unique_ptr<Storage> makeStorage(const std::map<std::string, float>& stored, const Diagnostics& report);

} // namespace velora::sim
