#pragma once
// The preference store's backend in the browser: IndexedDB, database
// "velora", object store "prefs", one record per key, through the page's
// store.js (window.veloraStore). IndexedDB answers only asynchronously, so the
// page reads every record before the game starts and a write is a
// transaction whose outcome comes in later (settled()): a key is clean only
// once the browser reports the commit. When the browser closes the database
// under the game (its data cleared), store.js opens it again and the next
// outcome says that storage was lost, so the store writes every value again.
#include "platform/prefs.h"

namespace velora::web {

class IndexedDbBackend final : public PrefBackend {
public:
  std::string name() const override { return "IndexedDB velora/prefs"; }
  PrefRead read() override;
  Commit write(std::uint64_t batch, const std::map<std::string, float>& values, bool patient,
               std::string& problem) override;
  std::vector<SettledBatch> settled() override;
  std::optional<float> stored(const std::string& key) const override;
};

} // namespace velora::web
