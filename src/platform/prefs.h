#pragma once
// The preference store: float values under string keys. Reads and writes go to
// memory at once; save() flushes every key written since the last save.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace velora {

class PrefStore {
public:
  virtual ~PrefStore() = default;
  // 0 when the key was never written.
  virtual float get(const std::string& key) const = 0;
  virtual void set(const std::string& key, float value) = 0;
  // Writes every changed key in one go; true when it reached storage. A save
  // with nothing changed does no I/O and returns true.
  virtual bool save() = 0;
  // What storage holds now (what a crash would keep); nullopt when never saved.
  virtual std::optional<float> stored(const std::string& key) const = 0;
};

// Storage that outlives a simulated process: the "disk" of MemoryPrefStore.
struct MemoryStorage {
  std::map<std::string, float> values;
};

// A store on MemoryStorage, for tests and the headless runner.
class MemoryPrefStore final : public PrefStore {
public:
  explicit MemoryPrefStore(MemoryStorage& storage);
  float get(const std::string& key) const override;
  void set(const std::string& key, float value) override;
  bool save() override;
  std::optional<float> stored(const std::string& key) const override;

private:
  MemoryStorage& storage_;
  std::map<std::string, float> values_;
  std::map<std::string, float> dirty_;
};

} // namespace velora
