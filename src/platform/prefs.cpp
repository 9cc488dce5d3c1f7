/*
 * Keeps a working copy of the storage taken at construction: reads and writes use that copy, and a
 * map of changed keys carries the writes to storage in save().
 */
#include "platform/prefs.h"

namespace velora {

MemoryPrefStore::MemoryPrefStore(MemoryStorage& storage) : storage_(storage), values_(storage.values) {}

float MemoryPrefStore::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0.0f : it->second;
}

void MemoryPrefStore::set(const std::string& key, float value) {
  auto it = values_.find(key);
  if (it != values_.end() && sameBits(it->second, value)) return;
  values_[key] = value;
  dirty_[key] = value;
}

bool MemoryPrefStore::save() {
  // Merges only changed keys, so what another store saved to the same storage under other keys
  // survives.
  for (const auto& [key, value] : dirty_) storage_.values[key] = value;
  dirty_.clear();
  return true;
}

std::optional<float> MemoryPrefStore::stored(const std::string& key) const {
  auto it = storage_.values.find(key);
  if (it == storage_.values.end()) return std::nullopt;
  return it->second;
}

} // namespace velora
