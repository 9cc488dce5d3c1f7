#pragma once
// The paths that a scenario reads (expect, print) and writes (set).
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/json_read.h"
#include "platform/player_options.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "state/registry.h"

namespace velora::sim {

using Json = nlohmann::json;
class Process;

struct Path {
  enum class Kind {
    ClassField,
    Pref,
    Stored,
    ObjectProp,
    ComponentField,
    Count,
    Scene,
    SceneIndex,
    Global,
    Option,
    Log,
    AdsCalls,
    Plays,
    DailyCalls
  };
  Kind kind;
  std::string text; // the path's text in the file
  std::string name; // object name, key, global name
  std::string prop; // object property
  const state::ClassField* classField = nullptr;
  const ComponentType* component = nullptr;
  const FieldInfo* field = nullptr;
  const PlayerOption* option = nullptr;
};

// Fails at `at` (throws JsonError) when the path is unknown.
Path parsePath(const std::string& text, const SceneLibrary& scenes, const JsonReader& at);
// An animation parameter that nothing set: it prints as null and matches an
// expected 0, false or null, as the controller reads it as 0 or false.
Json unsetParameter();
// What the path reads now; null for an absent object or value.
Json readPath(const Path& path, Process& process);
// Checks that the value can be written to the path (throws JsonError).
void checkWrite(const Path& path, const JsonReader& value, bool stepSet);
void writePath(const Path& path, const Json& value, Process& process);
// A class-level field's or a key's value type, for expectations: "number",
// "bool" or empty when the value may be of any type.
std::string staticType(const Path& path);

} // namespace velora::sim
