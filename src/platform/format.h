#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velora {

// The one number format of the game: the float in the general format with at
// most 7 significant digits. Whole numbers have no point (1000), others no
// trailing zeros (0.5); from 1E+07 up, and below 1E-04, the exponent form with
// a sign and at least two exponent digits (1E+07, 1E-05). NaN is "NaN", the
// infinities "Infinity" and "-Infinity", -0 is "0".
std::string formatNumber(float value);

// The text of a number shown frame after frame (a label's): formatted again
// only when the number changes, bit for bit. `before` and `after` are the
// same at every call.
class NumberText {
public:
  const std::string& operator()(float value, std::string_view before = {}, std::string_view after = {});

private:
  std::uint32_t bits_ = 0;
  bool made_ = false;
  std::string text_;
};

// A piece of a file quoted in a report: in double quotes, cut after `shown`
// bytes (at a character's start) with "..." after it, and control characters
// written as \t, \r or \xNN, so that the report stays one line however the
// file is made.
std::string quotedExcerpt(std::string_view text, std::size_t shown);

// A whole decimal number from lo to hi, as the command lines take them:
// digits only, nothing before or after (no sign, no 0x, no spaces).
bool parseWhole(std::string_view s, long long lo, long long hi, long long& out);

// A screen size WIDTHxHEIGHT, each a whole number from 16 to 16384.
bool parseSize(std::string_view s, int& width, int& height);

} // namespace velora
