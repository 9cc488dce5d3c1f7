#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velora {

// The one number format of the game: the general format with at most 7
// significant digits, as C# prints a float (1000, 0.5, 1E+07, 1E-05).
std::string formatNumber(float value);

// A piece of a file quoted in a report: in double quotes, cut after `shown`
// bytes (at a character's start) with "..." after it, and control characters
// written as \t, \r or \xNN, so that the report stays one line however the
// file is made.
std::string quotedExcerpt(std::string_view text, std::size_t shown);

// A whole decimal number from lo to hi, as the command lines take them:
// digits only, nothing before or after (no sign, no 0x, no spaces).
bool parseWhole(std::string_view s, long long lo, long long hi, long long& out);

} // namespace velora
