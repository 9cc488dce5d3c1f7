#pragma once
// Keys and signatures travel as lower-case hexadecimal.
#include <optional>
#include <string>
#include <vector>

namespace velora::board {

std::string toHex(const unsigned char* bytes, std::size_t n);
// Exactly `n` bytes of hexadecimal (either case), or nothing.
std::optional<std::vector<unsigned char>> fromHex(const std::string& text, std::size_t n);

} // namespace velora::board
