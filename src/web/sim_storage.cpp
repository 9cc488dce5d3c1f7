// velora-sim's storage in the WebAssembly build: memory that outlives each
// simulated process, under the store the browser game uses.
#include "sim/storage.h"

namespace velora::sim {

namespace {

class MemorySimStorage final : public Storage {
public:
  explicit MemorySimStorage(const std::map<std::string, float>& stored) { disk_.values = stored; }

  std::unique_ptr<PrefStore> open(Diagnostics report) override {
    return std::make_unique<MemoryPrefStore>(disk_, std::move(report));
  }
  void abandon(std::unique_ptr<PrefStore> store) override { store->abandon(); }

private:
  MemoryStorage disk_;
};

} // namespace

std::unique_ptr<Storage> makeStorage(const std::map<std::string, float>& stored, const Diagnostics&) {
  return std::make_unique<MemorySimStorage>(stored);
}

} // namespace velora::sim
