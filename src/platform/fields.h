/*
 * Gives each field type a codec with the same static members: kind names the sort of value, check
 * tests a JSON value, set stores it and get writes it back. Code that knows only the template can
 * so handle any supported field. check has to pass before set, which converts without testing
 * first. Names in references are looked up through the RefResolver handed to set, and the codec
 * for lists applies its element's codec to each entry.
 */
#pragma once
// Reading and writing component fields by name, as the scene files write them:
// numbers, bools and strings as JSON, vectors as arrays, references by name.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json_read.h"
#include "platform/objref.h"

namespace velora {

enum class FieldKind { Float, Int, Bool, String, Vec3, Color, Object, Template, Clip };

// Turns names in field values into objects and templates at set time.
struct RefResolver {
  Engine* engine = nullptr;
  // Called only for a string value, so it must be set by then: an empty std::function throws
  // std::bad_function_call. A JSON null never reaches it.
  std::function<ObjectId(const std::string&)> object;
  std::function<const Prefab*(const std::string&)> prefab;
};

// Float as JSON: the shortest decimal that reads back as the same float.
Json floatJson(float v);
// Null gives one shared empty string, so the returned reference is valid either way; otherwise it
// refers into the prefab itself.
const std::string& prefabName(const Prefab* p);

// Left undefined, so that a field of a type without a codec fails to compile.
template <class T> struct FieldCodec;

template <> struct FieldCodec<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static bool check(const Json& j) { return isFloat(j); }
  static void set(float& v, const Json& j, const RefResolver&) { v = static_cast<float>(j.get<double>()); }
  static Json get(const float& v) { return floatJson(v); }
};
template <> struct FieldCodec<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static bool check(const Json& j) { return isInt32(j); }
  // A double holds each 32-bit integer exactly, so nothing is lost on the way; a number outside
  // int's range would make the cast undefined, which is why check comes first.
  static void set(int& v, const Json& j, const RefResolver&) { v = static_cast<int>(j.get<double>()); }
  static Json get(const int& v) { return v; }
};
template <> struct FieldCodec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static bool check(const Json& j) { return j.is_boolean(); }
  static void set(bool& v, const Json& j, const RefResolver&) { v = j.get<bool>(); }
  static Json get(const bool& v) { return v; }
};
template <> struct FieldCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool check(const Json& j) { return j.is_string(); }
  static void set(std::string& v, const Json& j, const RefResolver&) { v = j.get<std::string>(); }
  static Json get(const std::string& v) { return v; }
};
template <int N> struct VectorCodec {
  static bool check(const Json& j) {
    // Exactly N entries: set reads j[0] to j[N-1] without looking at the size, so [1, 2] has to be
    // refused for a Vec3.
    if (!j.is_array() || j.size() != N) return false;
    for (const Json& e : j)
      if (!isFloat(e)) return false;
    return true;
  }
  template <class V> static void set(V& v, const Json& j, const RefResolver&) {
    for (int i = 0; i < N; ++i) v[i] = static_cast<float>(j[i].get<double>());
  }
  template <class V> static Json get(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(floatJson(v[i]));
    return a;
  }
};
template <> struct FieldCodec<Vec3> : VectorCodec<3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldCodec<Color> : VectorCodec<4> { static constexpr FieldKind kind = FieldKind::Color; };
template <class R> struct RefCodec {
  static constexpr FieldKind kind = FieldKind::Object;
  static bool check(const Json& j) { return j.is_string() || j.is_null(); }
  static void set(R& v, const Json& j, const RefResolver& r) {
    v = j.is_null() ? R() : R(r.engine, r.object(j.get<std::string>()));
  }
  static Json get(const R& v) { return v ? Json(v.name()) : Json(nullptr); }
};
template <> struct FieldCodec<ObjRef> : RefCodec<ObjRef> {};
template <> struct FieldCodec<AnimRef> : RefCodec<AnimRef> {};
template <> struct FieldCodec<RendererRef> : RefCodec<RendererRef> {};
template <> struct FieldCodec<TemplateRef> {
  static constexpr FieldKind kind = FieldKind::Template;
  static bool check(const Json& j) { return j.is_string() || j.is_null(); }
  static void set(TemplateRef& v, const Json& j, const RefResolver& r) {
    // Keeps the resolver's pointer without owning it, so the prefab has to outlive the field.
    v.prefab = j.is_null() ? nullptr : r.prefab(j.get<std::string>());
  }
  static Json get(const TemplateRef& v) { return v ? Json(prefabName(v.prefab)) : Json(nullptr); }
};
template <> struct FieldCodec<SoundClip> {
  static constexpr FieldKind kind = FieldKind::Clip;
  static bool check(const Json& j) { return j.is_string() || j.is_null(); }
  static void set(SoundClip& v, const Json& j, const RefResolver&) {
    v.name = j.is_null() ? std::string() : j.get<std::string>();
  }
  static Json get(const SoundClip& v) { return v ? Json(v.name) : Json(nullptr); }
};
template <class T> struct FieldCodec<std::vector<T>> {
  // The element's kind, not one of its own: fieldKindName needs its array flag to tell a list from
  // a single value.
  static constexpr FieldKind kind = FieldCodec<T>::kind;
  static bool check(const Json& j) {
    if (!j.is_array()) return false;
    for (const Json& e : j)
      if (!FieldCodec<T>::check(e)) return false;
    return true;
  }
  static void set(std::vector<T>& v, const Json& j, const RefResolver& r) {
    // Replaces the old contents: setting [4, 5] on a list of three leaves two entries, each
    // starting as T{} before its own set.
    v.assign(j.size(), T{});
    for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::set(v[i], j[i], r);
  }
  static Json get(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::get(e));
    return a;
  }
};

std::string fieldKindName(FieldKind kind, bool array);

} // namespace velora
