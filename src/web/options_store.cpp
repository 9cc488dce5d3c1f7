/*
 * Keeps the player's options as one JSON object of strings in localStorage. Both directions walk
 * the playerOptions() table, whose entries convert their own values to and from text, so a new
 * entry there is loaded and kept without changes here.
 */
#include "web/options_store.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

namespace velora::web {

namespace {

// localStorage may be refused (a private window, storage turned off): then
// nothing is kept and the defaults hold.
EM_JS(char*, storedOptions, (), {
  var text = null;
  try {
    text = window.localStorage.getItem("velora.options");
  } catch (e) {
  }
  if (text == null) return 0;
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

EM_JS(void, storeOptions, (const char* text), {
  try {
    window.localStorage.setItem("velora.options", UTF8ToString(text));
  } catch (e) {
  }
});

} // namespace

PlayerOptions loadPlayerOptions() {
  PlayerOptions o;
  char* stored = storedOptions();
  if (!stored) return o;
  const nlohmann::json j = nlohmann::json::parse(stored, nullptr, false);
  std::free(stored);
  if (!j.is_object()) {
    std::cerr << "velora: the stored options are not a JSON object; using the defaults\n";
    return o;
  }
  // Only names in the table are looked up: an unknown stored name is ignored, and a missing one
  // leaves its default.
  for (const PlayerOption& option : playerOptions()) {
    const auto it = j.find(option.name);
    if (it == j.end()) continue;
    if (!it->is_string() || !option.read(it->get<std::string>(), o))
      std::cerr << "velora: the stored option " << option.name << ": expected " << option.expected << ", not "
                << it->dump() << "; keeping " << option.text(o) << "\n";
  }
  return o;
}

void keepPlayerOptions(const PlayerOptions& o) {
  // Built from nothing and stored whole, so names no longer in the table disappear at the next
  // save.
  nlohmann::json j = nlohmann::json::object();
  for (const PlayerOption& option : playerOptions()) j[option.name] = option.text(o);
  storeOptions(j.dump().c_str());
}

} // namespace velora::web
