#pragma once
// How an expected value holds against an actual one.
#include <nlohmann/json.hpp>

#include "sim/paths.h"

namespace velora::sim {

// Numbers compare as 32-bit floats (whole numbers exactly); {"near": [v, tol]}
// holds within tol; arrays element by element; null is an absent value.
bool holds(const nlohmann::json& expected, const nlohmann::json& actual);
// Fails (throws JsonError) when the expected value cannot be of the path's type.
void checkExpectation(const Path& path, const JsonReader& expected);

} // namespace velora::sim
