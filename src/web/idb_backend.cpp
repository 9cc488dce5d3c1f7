/*
 * Passes preferences between C++ maps and the browser as JSON text. load() parses the records held
 * in Module.veloraStored, while write() opens a transaction on Module.veloraDb and returns before
 * it commits. The commit handler then updates veloraStored, which stored() reads, so a true from
 * write() means that the save was started, and stored() shows whether it took effect.
 */
#include "web/idb_backend.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

namespace velora::web {

namespace {

// The records the loader read, as {"key": value, ...}; "" when storage was
// not available. Malloc'd; the caller frees it.
EM_JS(char*, loadedRecords, (), {
  var stored = Module.veloraStored;
  if (!stored) return 0;
  var text = JSON.stringify(stored);
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

// Puts the records of `text` in one transaction; false when there is no database.
EM_JS(int, putRecords, (const char* text), {
  var db = Module.veloraDb;
  if (!db) return 0;
  var records = JSON.parse(UTF8ToString(text));
  var tx;
  try {
    tx = db.transaction("prefs", "readwrite", {durability : "strict"});
  } catch (e) {
    return 0;
  }
  var store = tx.objectStore("prefs");
  for (var key in records) store.put(records[key], key);
  tx.oncomplete = function() {
    // Until this runs, stored() keeps giving the earlier values.
    for (var key in records) Module.veloraStored[key] = records[key];
  };
  tx.onerror = function() { console.error("velora: IndexedDB: a save did not commit: " + tx.error); };
  return 1;
});

// The committed value of `key` into `out`; false when it has none.
EM_JS(int, storedRecord, (const char* key, double* out), {
  var stored = Module.veloraStored;
  var k = UTF8ToString(key);
  if (!stored || !Object.prototype.hasOwnProperty.call(stored, k)) return 0;
  HEAPF64[out >> 3] = stored[k];
  return 1;
});

} // namespace

std::map<std::string, float> IndexedDbBackend::load(std::vector<std::string>& skipped) {
  std::map<std::string, float> values;
  char* text = loadedRecords();
  if (!text) return values;
  // With exceptions off, malformed text becomes a discarded value, which is not an object and so
  // gives an empty map.
  const nlohmann::json records = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  if (!records.is_object()) return values;
  for (const auto& [key, value] : records.items()) {
    // The range is tested as a double, because converting an out-of-range double to float is
    // undefined: 1e39 is skipped, since a float ends near 3.4e38.
    if (value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())
      values[key] = static_cast<float>(value.get<double>());
    else
      skipped.push_back("key '" + key + "': " + value.dump() + " is not a float");
  }
  return values;
}

bool IndexedDbBackend::write(const std::map<std::string, float>& changed) {
  nlohmann::json records = nlohmann::json::object();
  // A finite float is exact as a double, so the value read back casts to the same float.
  for (const auto& [key, value] : changed) records[key] = static_cast<double>(value);
  return putRecords(records.dump().c_str()) != 0;
}

std::optional<float> IndexedDbBackend::stored(const std::string& key) const {
  double v = 0.0;
  if (!storedRecord(key.c_str(), &v)) return std::nullopt;
  return static_cast<float>(v);
}

} // namespace velora::web
