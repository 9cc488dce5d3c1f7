#pragma once
// The board as a web page: the day's board and the all-time board.
#include <string>
#include <vector>

#include "board/store.h"

namespace velora::board {

std::string boardPage(const std::string& date, const std::vector<BoardEntry>& daily,
                      const std::vector<BoardEntry>& allTime);
std::string htmlEscape(const std::string& text);

} // namespace velora::board
