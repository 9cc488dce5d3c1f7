/*
 * Decides whether an actual JSON value satisfies an expected one. checkExpectation() checks the
 * shape of the expected value, and holds() relies on that when it takes a near object's two
 * elements untested. Both walk arrays recursively; a near object hands over to nearHolds(), which
 * applies its one tolerance to the numbers at every depth.
 */
#include "sim/compare.h"

#include <cmath>

namespace velora::sim {

using Json = nlohmann::json;

namespace {

bool isNear(const Json& j) { return j.is_object() && j.size() == 1 && j.contains("near"); }

// The bound is inclusive: 10 with tolerance 0.5 accepts 10.5. An element that is neither number
// nor array never holds.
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

void checkShape(const JsonReader& e) {
  const Json& j = e.json();
  // This comes before the object test, because near is itself an object and would be refused
  // there.
  if (isNear(j)) {
    if (!validNear(j)) e.fail("expected {\"near\": [value, tolerance]}");
    return;
  }
  if (j.is_object()) e.fail("an expected value is a number, bool, string, array, null or near");
  if (j.is_array()) e.eachElement([](std::size_t, const JsonReader& x) { checkShape(x); });
}

} // namespace

bool holds(const Json& expected, const Json& actual) {
  if (isNear(expected)) {
    const Json& n = expected["near"];
    return nearHolds(n[0], n[1].get<double>(), actual);
  }
  // A discarded value is an animation parameter that nothing set.
  if (actual.is_discarded())
    return expected.is_null() || expected == false || (expected.is_number() && expected.get<double>() == 0);
  if (expected.is_null()) return actual.is_null();
  if (expected.is_number()) {
    if (!actual.is_number()) return false;
    // Whole numbers skip the rounding to float, which would make 16777217 equal to 16777216.
    if (actual.is_number_integer()) return expected.get<double>() == actual.get<double>();
    // Rounding both sides lets a decimal such as 0.1 match the float nearest to it.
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

void checkExpectation(const Path& path, const JsonReader& expected) {
  checkShape(expected);
  const Json& e = expected.json();
  const std::string type = staticType(path);
  if (type == "bool" && !e.is_boolean())
    expected.fail("a bool field: expected true or false, got " + excerpt(e));
  if (type == "number" && !e.is_number() && !isNear(e)) expected.fail("a number: got " + excerpt(e));
}

} // namespace velora::sim
