/*
 * Carries preference reads and writes to the page's veloraStore as JSON text and turns its answers
 * into the backend's types. Each request goes through call(), and each method checks the shape of
 * what comes back before using it. A write may answer only that it is pending; its outcome is then
 * collected through settled(), matched by batch number.
 */
#include "web/idb_backend.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

namespace velora::web {

namespace {

// Calls veloraStore[method](argument) and gives its answer as JSON text,
// malloc'd (the caller frees it); "null" when the page has no store.
EM_JS(char*, storeCall, (const char* method, const char* argument), {
  var store = globalThis.veloraStore;
  var text = store ? store[UTF8ToString(method)](UTF8ToString(argument)) : "null";
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

nlohmann::json call(const char* method, const std::string& argument = {}) {
  char* text = storeCall(method, argument.c_str());
  // With exceptions off, malformed text parses to a discarded value, which is no object, array or
  // number: callers take their failure path, and the text is still freed.
  nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  return answer;
}

Commit outcome(const nlohmann::json& answer) {
  // A missing or unknown outcome counts as Failed, so nothing passes for stored without the word
  // "done".
  const std::string o = answer.is_object() ? answer.value("outcome", "") : "";
  if (o == "done") return Commit::Done;
  if (o == "pending") return Commit::Pending;
  if (o == "lost") return Commit::Lost;
  return Commit::Failed;
}

std::string problemOf(const nlohmann::json& answer) {
  if (!answer.is_object()) return "the page has no IndexedDB store";
  return answer.value("problem", "");
}

} // namespace

PrefRead IndexedDbBackend::read() {
  PrefRead r;
  const nlohmann::json answer = call("read");
  if (!answer.is_object() || !answer.value("ok", false) || !answer.contains("records") ||
      !answer["records"].is_object()) {
    r.result = PrefRead::Result::Unreadable;
    r.problem = problemOf(answer);
    return r;
  }
  for (const auto& [key, value] : answer["records"].items()) {
    // JSON numbers arrive as doubles, and one beyond float's range has no defined conversion: 1e39
    // exceeds about 3.4e38, so it is noted and skipped.
    if (value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())
      r.values[key] = static_cast<float>(value.get<double>());
    else
      r.notes.push_back("key '" + key + "': " + value.dump() +
                        " is not a float; skipped, the other keys are kept");
  }
  return r;
}

Commit IndexedDbBackend::write(std::uint64_t batch, const std::map<std::string, float>& values, bool,
                               std::string& problem) {
  nlohmann::json records = nlohmann::json::object();
  // Widening a float to double is exact, so the cast back in read() restores the same value.
  for (const auto& [key, value] : values) records[key] = static_cast<double>(value);
  const nlohmann::json request = {{"batch", batch}, {"records", records}};
  const nlohmann::json answer = call("write", request.dump());
  problem = problemOf(answer);
  return outcome(answer);
}

std::vector<SettledBatch> IndexedDbBackend::settled() {
  std::vector<SettledBatch> out;
  const nlohmann::json answer = call("settled");
  if (!answer.is_array()) return out;
  // An entry without a non-negative whole batch number could not be matched to a write, so it is
  // dropped.
  for (const auto& s : answer)
    if (s.is_object() && s.contains("batch") && s["batch"].is_number_unsigned())
      out.push_back({s["batch"].get<std::uint64_t>(), outcome(s), problemOf(s)});
  return out;
}

std::optional<float> IndexedDbBackend::stored(const std::string& key) const {
  const nlohmann::json answer = call("stored", key);
  if (!answer.is_number()) return std::nullopt;
  return static_cast<float>(answer.get<double>());
}

} // namespace velora::web
