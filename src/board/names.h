#pragma once
// The names players show on the board.
#include <cstddef>
#include <string>

namespace velora::board {

inline constexpr std::size_t kMaxNameBytes = 20;

// "" when `name` may be shown on the board, else why not: 1 to 20 characters
// of letters, digits, spaces and - _ . with no space at either end or two in
// a row.
std::string nameProblem(const std::string& name);

} // namespace velora::board
