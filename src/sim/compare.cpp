#include "sim/compare.h"

#include <cmath>
#include <stdexcept>

namespace velora::sim {

using Json = nlohmann::json;

namespace {

bool isNear(const Json& j) { return j.is_object() && j.size() == 1 && j.contains("near"); }

bool nearHolds(const Json& v, double tol, const Json& actual) {
  if (v.is_number()) return actual.is_number() && std::fabs(actual.get<double>() - v.get<double>()) <= tol;
  if (v.is_array()) {
    if (!actual.is_array() || actual.size() != v.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!nearHolds(v[i], tol, actual[i])) return false;
    return true;
  }
  return false;
}

bool validNear(const Json& j) {
  const Json& n = j["near"];
  return n.is_array() && n.size() == 2 && n[1].is_number() && (n[0].is_number() || n[0].is_array());
}

void checkShape(const Json& e) {
  if (isNear(e)) {
    if (!validNear(e)) throw std::invalid_argument("expected {\"near\": [value, tolerance]}");
    return;
  }
  if (e.is_object())
    throw std::invalid_argument("an expected value is a number, bool, string, array, null or near");
  if (e.is_array())
    for (const Json& x : e) checkShape(x);
}

} // namespace

bool holds(const Json& expected, const Json& actual) {
  if (isNear(expected)) {
    const Json& n = expected["near"];
    return nearHolds(n[0], n[1].get<double>(), actual);
  }
  if (actual.is_discarded())
    return expected.is_null() || expected == false || (expected.is_number() && expected.get<double>() == 0);
  if (expected.is_null()) return actual.is_null();
  if (expected.is_number()) {
    if (!actual.is_number()) return false;
    if (actual.is_number_integer()) return expected.get<double>() == actual.get<double>();
    return static_cast<float>(expected.get<double>()) == static_cast<float>(actual.get<double>());
  }
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!holds(expected[i], actual[i])) return false;
    return true;
  }
  return expected == actual; // bools and strings exactly
}

void checkExpectation(const Path& path, const Json& expected) {
  checkShape(expected);
  const std::string type = staticType(path);
  if (type == "bool" && !expected.is_boolean())
    throw std::invalid_argument("a bool field: expected true or false, got " + expected.dump());
  if (type == "number" && !expected.is_number() && !isNear(expected))
    throw std::invalid_argument("a number: got " + expected.dump());
}

} // namespace velora::sim
