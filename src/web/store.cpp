/*
 * Keeps preferences in a map loaded from the backend on construction, and tracks changed keys in a
 * separate set. Reads with get() see a change at once, while stored() sees it only after save()
 * has handed it to the backend. The memory backend writes straight into storage it borrows, so
 * that storage must outlive it.
 */
#include "web/store.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "platform/format.h"

namespace velora::web {

KeyValuePrefStore::KeyValuePrefStore(std::unique_ptr<StorageBackend> backend, Report report)
    : backend_(std::move(backend)), report_(std::move(report)) {
  std::vector<std::string> skipped;
  values_ = backend_->load(skipped);
  for (const std::string& what : skipped)
    report(backend_->name() + ": " + what + "; skipped, the other keys are kept");
}

void KeyValuePrefStore::report(const std::string& message) const {
  std::cerr << "velora: " << message << "\n";
  if (report_) report_(message);
}

// A key that was never set reads as 0, and the lookup does not insert it.
float KeyValuePrefStore::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0.0f : it->second;
}

// Memory mirrors storage: a write of the value a key holds, bit for bit,
// leaves nothing to save; the first write of a key always counts.
void KeyValuePrefStore::set(const std::string& key, float value) {
  // Comparing bits rather than floats makes 0.0 to -0.0 a change, and lets an identical NaN count
  // as unchanged.
  auto it = values_.find(key);
  if (it != values_.end() && std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(value))
    return;
  values_[key] = value;
  dirty_.insert(key);
}

bool KeyValuePrefStore::save() {
  if (dirty_.empty()) return true;
  std::map<std::string, float> batch;
  std::vector<std::string> refused;
  for (const std::string& key : dirty_) {
    // at() always finds the key, because set() fills values_ before dirty_ and nothing erases from
    // values_.
    const float value = values_.at(key);
    if (std::isfinite(value))
      batch[key] = value;
    else
      refused.push_back(key);
  }
  if (!batch.empty() && !backend_->write(batch)) {
    if (!failing_)
      report(backend_->name() + ": save failed; changes are kept in memory and retried on the next save");
    failing_ = true;
    return false;
  }
  if (failing_) report(backend_->name() + ": saving works again");
  failing_ = false;
  // Cleared only after the write, so a failed save keeps its keys. Refused keys are dropped too:
  // each is reported once, not on every save, until set() changes it again.
  dirty_.clear();
  for (const std::string& key : refused)
    report(backend_->name() + ": key '" + key + "': value " + formatNumber(values_.at(key)) +
           " is not a finite number; not saved, the storage keeps the previous value");
  return true;
}

std::optional<float> KeyValuePrefStore::stored(const std::string& key) const { return backend_->stored(key); }

bool MemoryBackend::write(const std::map<std::string, float>& changed) {
  for (const auto& [key, value] : changed) storage_.values[key] = value;
  return true;
}

std::optional<float> MemoryBackend::stored(const std::string& key) const {
  auto it = storage_.values.find(key);
  if (it == storage_.values.end()) return std::nullopt;
  return it->second;
}

} // namespace velora::web
