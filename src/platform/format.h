#pragma once
#include <string>

namespace velora {

// The one number format of the game: the general format with at most 7
// significant digits, as C# prints a float (1000, 0.5, 1E+07, 1E-05).
std::string formatNumber(float value);

} // namespace velora
