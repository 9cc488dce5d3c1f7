#pragma once
// The preference store: float values under string keys. Reads and writes go to
// memory at once; save() flushes every key changed since the last save.
#include <bit>
#include <cstdint>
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
  // A write of the value the key already holds (bit for bit) changes nothing
  // and leaves nothing to save; the first write of a key always counts, 0 too.
  virtual void set(const std::string& key, float value) = 0;
  // Writes every changed key in one go; true when it reached storage. A save
  // with nothing changed does no I/O and returns true.
  virtual bool save() = 0;
  // What storage holds now (what a crash would keep); nullopt when never saved.
  virtual std::optional<float> stored(const std::string& key) const = 0;
};

// Bit for bit: 0 and -0 differ, a NaN equals the same NaN.
inline bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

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
  // Every key a read finds now, with its value.
  std::map<std::string, float> values() const { return values_; }

private:
  MemoryStorage& storage_;
  std::map<std::string, float> values_;
  std::map<std::string, float> dirty_;
};

} // namespace velora
