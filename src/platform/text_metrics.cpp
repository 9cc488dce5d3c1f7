/*
 * Measures labels from a built-in width table: measure adds up advance for each character of a
 * line, advance looks up what drawn would show, and dividing by kLineUnits gives line heights.
 */
#include "platform/text_metrics.h"

#include <algorithm>
#include <array>

namespace velora::text {

namespace {
// Advance widths of ' ' to '~' in design units (the font's hmtx table).
constexpr std::array<short, 95> kAdvances = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};
} // namespace

char drawn(char c) { return c >= ' ' && c <= '~' ? c : '?'; }

float advance(char c) {
  // drawn keeps the index within 0 to 94 for whatever byte comes in; 'A' is entry 33, so 1585 /
  // 2384, about 0.66.
  return static_cast<float>(kAdvances[static_cast<std::size_t>(drawn(c) - ' ')]) / kLineUnits;
}

float ascent() { return static_cast<float>(kAscentUnits) / kLineUnits; }

glm::vec2 measure(std::string_view text) {
  float widest = 0.0f, line = 0.0f, lines = 1.0f;
  for (char c : text) {
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      lines += 1.0f;
    } else {
      line += advance(c);
    }
  }
  // The last line has no '\n' to close it, so it is compared here; empty text gives width 0 and
  // one line.
  return {std::max(widest, line), lines};
}

} // namespace velora::text
