#pragma once
// How much room a label's text takes: the advance widths of the labels' font,
// DejaVu Sans Bold, for the printable ASCII it draws, built in so that the
// headless runner measures a label exactly as the renderer lays it out (the
// renderer takes its pen positions from here, the glyphs' shapes from the
// font it finds).
#include <string_view>

#include <glm/glm.hpp>

namespace velora::text {

// The font's design units per em, and its ascent and descent in them; a line
// is ascent + descent high (the font has no line gap).
inline constexpr int kUnitsPerEm = 2048;
inline constexpr int kAscentUnits = 1901;
inline constexpr int kDescentUnits = 483;
inline constexpr int kLineUnits = kAscentUnits + kDescentUnits;

// The character a label draws for `c`: itself when printable ASCII, else '?'.
char drawn(char c);
// The pen's advance after `c`, in line heights.
float advance(char c);
// The ascent, in line heights: from the top of a line to its baseline.
float ascent();

// Lines split at '\n', each centred on the widest: the width of the widest
// and the number of lines, in line heights.
glm::vec2 measure(std::string_view text);

} // namespace velora::text
