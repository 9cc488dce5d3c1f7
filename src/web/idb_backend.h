#pragma once
// The browser's persistent storage for the preference store: IndexedDB,
// database "velora", object store "prefs", one record per key. IndexedDB only
// answers asynchronously, so the page reads every record before the game
// starts (page.js) and the game reads that copy once. A write
// is one read-write transaction, committed with strict durability where the
// browser offers the choice; transactions commit in the order they were made.
// stored() is what the browser has confirmed as committed.
#include "web/store.h"

namespace velora::web {

class IndexedDbBackend final : public StorageBackend {
public:
  std::map<std::string, float> load(std::vector<std::string>& skipped) override;
  bool write(const std::map<std::string, float>& changed) override;
  std::optional<float> stored(const std::string& key) const override;
  std::string name() const override { return "IndexedDB velora/prefs"; }
};

} // namespace velora::web
