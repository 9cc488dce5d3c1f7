/*
 * Writes one line to a DebugLog before keepLines(false) and one after, showing that the sink hears
 * both while the log keeps just the first, already stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"

namespace velora {

TEST(DebugLogTest, LinesGoToTheSinkAndAreKeptUnlessToldNot) {
  DebugLog log;
  std::vector<std::string> echoed;
  log.setSink([&](const std::string& line) { echoed.push_back(line); });
  log.write("obstim: 0.5");
  log.keepLines(false);
  log.write("obstim: 1");
  EXPECT_EQ(log.lines(), std::vector<std::string>({"obstim: 0.5"}));
  EXPECT_EQ(echoed, std::vector<std::string>({"obstim: 0.5", "obstim: 1"}));
}

} // namespace velora
