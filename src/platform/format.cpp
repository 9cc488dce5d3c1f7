#include "platform/format.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace velora {

std::string formatNumber(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0"; // also -0
  char buf[32];
  // A whole number of up to seven digits (a score, a count) prints as its
  // digits under %.7G too: spared the printf of a double.
  if (std::fabs(value) < 1e7f && value == std::trunc(value)) {
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long>(value));
    return std::string(buf, end);
  }
  // %G already drops trailing zeros and uses at least two exponent digits.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

const std::string& NumberText::operator()(float value, std::string_view before, std::string_view after) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if (made_ && bits == bits_) return text_;
  made_ = true;
  bits_ = bits;
  text_.assign(before);
  text_ += formatNumber(value);
  text_ += after;
  return text_;
}

bool parseWhole(std::string_view s, long long lo, long long hi, long long& out) {
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

std::string quotedExcerpt(std::string_view text, std::size_t shown) {
  const bool cut = text.size() > shown;
  std::size_t end = cut ? shown : text.size();
  // Not inside a UTF-8 sequence: back to the byte that starts it (at most 3).
  for (int i = 0; cut && i < 3 && end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80; ++i)
    --end;
  std::string out = "\"";
  for (const char c : text.substr(0, end)) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + (cut ? "...\"" : "\"");
}

bool parseSize(std::string_view s, int& width, int& height) {
  const std::size_t x = s.find('x');
  long long w = 0, h = 0;
  if (x == std::string_view::npos || !parseWhole(s.substr(0, x), 16, 16384, w) ||
      !parseWhole(s.substr(x + 1), 16, 16384, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

} // namespace velora
