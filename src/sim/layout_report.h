#pragma once
// velora-sim --layout WxH TARGET...: what each target shows on a screen of
// W x H pixels, for tests and for anyone to read. A target is a scene of the
// game, run for one second from its load, or a scenario file (a name ending
// in .json), run through its steps; then one line per button and per label
// shown (platform/on_screen.h):
//
//     SCENE OBJECT button|label X0 Y0 X1 Y1
//
// SCENE is the scene shown at the end, the rectangle in whole pixels with the
// origin at the top left.
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/registry.h"

namespace velora::sim {

struct LayoutLine {
  std::string scene, object;
  bool button = false;
  glm::ivec4 rect{0}; // x0, y0, x1, y1
  // Where it must keep to, in the same pixels: the safe area of the screen,
  // or of the left eye in a scene drawn side by side.
  glm::ivec4 safe{0};
};

// One target's lines, and the file's expectations that failed on the way
// (each said on `err`); throws InvalidScenario (a scene or a file that is not).
std::vector<LayoutLine> layOut(const std::string& target, glm::ivec2 screen,
                               const ComponentRegistry& registry, const std::string& assetsDir,
                               std::ostream& err, int& failures);

std::string layoutLineText(const LayoutLine& line);

// Every target's lines to `out`; 0, or 2 when a target is not a scene or a
// valid file (said on `err`, the other targets reported all the same).
int reportLayout(const std::vector<std::string>& targets, glm::ivec2 screen,
                 const ComponentRegistry& registry, const std::string& assetsDir, std::ostream& out,
                 std::ostream& err);

} // namespace velora::sim
