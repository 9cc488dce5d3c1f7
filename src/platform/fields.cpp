#include "platform/fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/scene.h"

namespace velora {

Json floatJson(float v) {
  if (!std::isfinite(v)) return Json(static_cast<double>(v));
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  // JSON numbers are read as doubles. For a few floats (7.038531e-26) the
  // double nearest the shortest decimal lies on a midpoint between floats and
  // rounds to the neighbour: those keep the float's exact value as a double.
  const double d = std::strtod(buf, nullptr);
  return static_cast<float>(d) == v ? d : static_cast<double>(v);
}

const std::string& prefabName(const Prefab* p) {
  static const std::string empty;
  return p ? p->name : empty;
}

std::string fieldKindName(FieldKind kind, bool array) {
  const char* n = "a value";
  switch (kind) {
  case FieldKind::Float:
    n = "a number";
    break;
  case FieldKind::Int:
    n = "a whole number";
    break;
  case FieldKind::Bool:
    n = "true or false";
    break;
  case FieldKind::String:
    n = "a string";
    break;
  case FieldKind::Vec3:
    n = "[x, y, z]";
    break;
  case FieldKind::Color:
    n = "[r, g, b, a]";
    break;
  case FieldKind::Object:
    n = "an object's name or null";
    break;
  case FieldKind::Template:
    n = "a template's name or null";
    break;
  case FieldKind::Clip:
    n = "a clip name or null";
    break;
  }
  return array ? std::string("an array of ") + n : std::string(n);
}

} // namespace velora
