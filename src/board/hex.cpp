/*
 * Turns raw bytes into hexadecimal text and back, high half of each byte first. Decoding is
 * strict: a wrong length or a single bad digit gives nothing, not part of the bytes.
 */
#include "board/hex.h"

namespace velora::board {

namespace {

// Value of one digit, or -1 for any other character, which fromHex checks for.
int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

std::string toHex(const unsigned char* bytes, std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

std::optional<std::vector<unsigned char>> fromHex(const std::string& text, std::size_t n) {
  if (text.size() != n * 2) return std::nullopt;
  std::vector<unsigned char> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int hi = nibble(text[2 * i]), lo = nibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "af" has hi 10 and lo 15, so the byte is 10 * 16 + 15 = 175.
    out[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  return out;
}

} // namespace velora::board
