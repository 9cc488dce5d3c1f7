#pragma once
// The one way the game reads JSON: scene and resource files, animation clips
// and scenario files. Text is parsed with a nesting limit; values are read
// through a JsonReader that carries the place (a path such as
// scenes.Game.objects[2].position[1]) and checks each value as the type it is
// kept in, so every problem is reported with where it is.
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace velora {

using Json = nlohmann::json;

// A problem in a JSON input: `where` is the place, `problem` what is wrong there.
struct JsonError : std::runtime_error {
  JsonError(std::string where, std::string problem);
  std::string where;
  std::string problem;
};

// Arrays and objects nest at most this deep in any JSON text the game reads.
// Deeper text is refused before a tree is built, so nothing that walks a tree
// (copies, dumps, comparisons, readers) can run out of stack.
constexpr int kMaxJsonDepth = 256;

// Parses JSON text. Throws JsonError whose place is "line L, column C".
Json parseJson(const std::string& text);
// Reads and parses a file. Throws JsonError whose place starts with the file.
Json readJsonFile(const std::string& file);

// A number that a 32-bit float holds as a finite value.
bool isFloat(const Json& j);
// A whole number that fits a 32-bit int (2 or 2.0, not 2.5 or 1e20).
bool isInt32(const Json& j);
// A value for a message: short, however large or deep the value is.
std::string excerpt(const Json& j);

class JsonReader {
public:
  JsonReader(const Json& value, std::string where) : json_(&value), where_(std::move(where)) {}

  const Json& json() const { return *json_; }
  const std::string& where() const { return where_; }
  [[noreturn]] void fail(const std::string& problem) const;

  // Members and elements, at the place extended by ".key" or "[i]". A member
  // that is required and missing fails as "needs \"key\"".
  bool has(const std::string& key) const { return json_->is_object() && json_->contains(key); }
  JsonReader operator[](const std::string& key) const;
  JsonReader operator[](std::size_t i) const;

  // Shapes: an object (whose keys are all among `keys`, when given), an array.
  const JsonReader& object() const;
  const JsonReader& onlyKeys(std::initializer_list<const char*> keys) const;
  std::size_t array() const; // the number of elements
  template <class F> void eachMember(F&& f) const {
    object();
    for (auto it = json_->begin(); it != json_->end(); ++it)
      f(it.key(), JsonReader(it.value(), at(it.key())));
  }
  template <class F> void eachElement(F&& f) const {
    const std::size_t n = array();
    for (std::size_t i = 0; i < n; ++i) f(i, (*this)[i]);
  }

  // Values.
  bool boolean() const;
  float number() const; // finite as a 32-bit float
  double real() const;  // finite
  int whole() const;    // in the range of a 32-bit int
  std::string text() const;
  std::string name() const; // a non-empty string
  // N numbers, each finite as a float; `shape` names the form for messages.
  template <int N> glm::vec<N, float> vec(const char* shape = defaultShape(N)) const {
    if (!json_->is_array() || json_->size() != N) fail(std::string("expected ") + shape);
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) v[i] = (*this)[static_cast<std::size_t>(i)].number();
    return v;
  }

  // Reads member `key` into `out` when it is present.
  void optional(const std::string& key, bool& out) const;
  void optional(const std::string& key, float& out) const;
  void optional(const std::string& key, std::string& out) const; // any string
  void optional(const std::string& key, Vec3& out) const;

private:
  static constexpr const char* defaultShape(int n) {
    return n == 2 ? "[x, y]" : n == 3 ? "[x, y, z]" : "[x, y, z, w]";
  }
  std::string at(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
  const Json* json_;
  std::string where_;
};

} // namespace velora
