// Every screen fits every shape: each scene of the build order, and the states
// in tests/layout (the pause overlay, the final screen, ...), on phones held
// either way, a 4:3 tablet, 16:9 and 21:9, laid out as velora-sim --layout
// reports it. Nothing may leave the safe area, no two buttons may overlap, no
// label may cover a button it is not on, and no two labels may cover each
// other.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "components.h"
#include "platform/json_read.h"
#include "platform/registry.h"
#include "sim/layout_report.h"

namespace velora::testing {
namespace {

const glm::ivec2 kShapes[] = {{412, 915}, {915, 412}, {720, 1280}, {1280, 720}, {1024, 768}, {2560, 1080}};

std::string describe(const sim::LayoutLine& l) { return sim::layoutLineText(l); }

bool overlap(const glm::ivec4& a, const glm::ivec4& b) {
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// Within, give or take a pixel of rounding.
bool inside(const glm::ivec4& in, const glm::ivec4& out) {
  return in.x >= out.x - 1 && in.y >= out.y - 1 && in.z <= out.z + 1 && in.w <= out.w + 1;
}

// What is wrong with one screen, a line each.
std::vector<std::string> faults(const std::vector<sim::LayoutLine>& lines) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const sim::LayoutLine& a = lines[i];
    if (!inside(a.rect, a.safe)) out.push_back("off the screen: " + describe(a));
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const sim::LayoutLine& b = lines[j];
      if (a.object == b.object || !overlap(a.rect, b.rect)) continue;
      if (a.button && b.button) out.push_back("buttons overlap: " + describe(a) + " / " + describe(b));
      if (!a.button && !b.button) out.push_back("labels overlap: " + describe(a) + " / " + describe(b));
      if (a.button != b.button) {
        const sim::LayoutLine& button = a.button ? a : b;
        const sim::LayoutLine& label = a.button ? b : a;
        if (!inside(label.rect, button.rect))
          out.push_back("label over a button it is not on: " + describe(label) + " / " + describe(button));
      }
    }
  }
  return out;
}

class ScreenFit : public ::testing::Test {
protected:
  ScreenFit() { registerGameComponents(registry); }

  // The faults of a target at every shape, each line naming the shape.
  std::vector<std::string> faultsOf(const std::string& target) {
    std::vector<std::string> all;
    for (const glm::ivec2 shape : kShapes) {
      std::ostringstream said;
      int failures = 0;
      const std::string at = std::to_string(shape.x) + "x" + std::to_string(shape.y) + ": ";
      for (const std::string& f :
           faults(sim::layOut(target, shape, registry, VELORA_ASSETS_DIR, said, failures)))
        all.push_back(at + f);
      // The state it lays out is the one it means to.
      if (failures > 0) all.push_back(at + said.str());
    }
    return all;
  }

  ComponentRegistry registry;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST_F(ScreenFit, EverySceneOfTheBuildOrderFitsEveryShape) {
  const Json build = readJsonFile(std::string(VELORA_ASSETS_DIR) + "/scenes/build.json");
  ASSERT_FALSE(build.empty());
  for (const Json& scene : build) {
    const std::vector<std::string> found = faultsOf(scene.get<std::string>());
    EXPECT_TRUE(found.empty()) << scene.get<std::string>() << ":\n" << joined(found);
  }
}

TEST_F(ScreenFit, EveryOverlayAndStateFitsEveryShape) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VELORA_TEST_DIR) + "/layout"))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    const std::vector<std::string> found = faultsOf(file);
    EXPECT_TRUE(found.empty()) << file << ":\n" << joined(found);
  }
}

// The checks themselves, on made-up screens.
TEST(ScreenFitFaults, FindWhatAPlayerWouldSeeWrong) {
  const glm::ivec4 safe(0, 0, 400, 800);
  auto button = [&](const char* name, glm::ivec4 r) { return sim::LayoutLine{"s", name, true, r, safe}; };
  auto label = [&](const char* name, glm::ivec4 r) { return sim::LayoutLine{"s", name, false, r, safe}; };
  struct Case {
    const char* what;
    std::vector<sim::LayoutLine> lines;
    std::size_t faults;
  } cases[] = {
      {"a button and its caption", {button("b", {10, 10, 110, 50}), label("bl", {20, 20, 100, 40})}, 0},
      {"touching buttons", {button("a", {10, 10, 110, 50}), button("b", {110, 10, 210, 50})}, 0},
      {"overlapping buttons", {button("a", {10, 10, 110, 50}), button("b", {100, 10, 210, 50})}, 1},
      {"a caption hanging off its button",
       {button("b", {10, 10, 110, 50}), label("bl", {90, 20, 130, 40})},
       1},
      {"a button past the right edge", {button("b", {350, 10, 410, 50})}, 1},
      {"a label above the top", {label("l", {10, -30, 50, -2})}, 1},
      {"labels over each other", {label("a", {10, 10, 60, 30}), label("b", {50, 20, 90, 40})}, 1},
      {"the button and label of one object", {button("x", {10, 10, 60, 60}), label("x", {5, 5, 65, 65})}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(faults(c.lines).size(), c.faults) << c.what << "\n" << joined(faults(c.lines));
}

} // namespace
} // namespace velora::testing
