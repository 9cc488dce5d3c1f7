#pragma once
// The preference store of the WebAssembly builds. Values live in memory;
// save() hands every key changed since the last save to a backend in one
// batch. The rules are the SQLite store's: a value that is not a finite number
// is not saved (the backend keeps the previous one) and is reported, and a
// save that fails keeps the changes for the next one.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace velora::web {

// Where the values persist: the browser's IndexedDB (idb_backend.h), or memory
// that outlives a simulated process (velora-sim under Node).
class StorageBackend {
public:
  virtual ~StorageBackend() = default;
  // Everything stored, read once when a store opens; a record that is not a
  // float is left out and described in `skipped`.
  virtual std::map<std::string, float> load(std::vector<std::string>& skipped) = 0;
  // Stores `changed` in one go (all or nothing); false when it cannot.
  virtual bool write(const std::map<std::string, float>& changed) = 0;
  virtual std::optional<float> stored(const std::string& key) const = 0;
  // Names the storage in messages.
  virtual std::string name() const = 0;
};

class KeyValuePrefStore final : public PrefStore {
public:
  using Report = std::function<void(const std::string&)>;
  KeyValuePrefStore(std::unique_ptr<StorageBackend> backend, Report report);

  float get(const std::string& key) const override;
  void set(const std::string& key, float value) override;
  bool save() override;
  std::optional<float> stored(const std::string& key) const override;

private:
  void report(const std::string& message) const;

  std::unique_ptr<StorageBackend> backend_;
  Report report_;
  std::map<std::string, float> values_;
  std::set<std::string> dirty_;
  bool failing_ = false; // a save failed and none has worked since: stay quiet
};

// Storage in memory: the "disk" of velora-sim's processes under Node.
class MemoryBackend final : public StorageBackend {
public:
  explicit MemoryBackend(MemoryStorage& storage) : storage_(storage) {}
  std::map<std::string, float> load(std::vector<std::string>&) override { return storage_.values; }
  bool write(const std::map<std::string, float>& changed) override;
  std::optional<float> stored(const std::string& key) const override;
  std::string name() const override { return "the preference store"; }

private:
  MemoryStorage& storage_;
};

} // namespace velora::web
