/*
 * Runs a scene or a scenario file on a screen of a given size and lists the buttons and labels it
 * shows at the end. layOut builds the scenario, starts it with that screen and collects the lines
 * in a callback during the run; layoutLineText turns a line into text, and reportLayout does both
 * for each target and keeps the exit status.
 */
#include "sim/layout_report.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/on_screen.h"
#include "sim/scenario.h"

namespace velora::sim {

namespace {

bool namesScenarioFile(const std::string& target) {
  // The length test keeps the subtraction from wrapping, and leaves a bare ".json" to be taken as
  // a scene name.
  return target.size() > 5 && target.compare(target.size() - 5, 5, ".json") == 0;
}

// Clamping first keeps the rounded value within an int, even for an infinite edge.
int roundedPixels(float pixels) { return static_cast<int>(std::lround(std::clamp(pixels, -1e6f, 1e6f))); }

} // namespace

std::vector<LayoutLine> layOut(const std::string& target, glm::ivec2 screen,
                               const ComponentRegistry& registry, const std::string& assetsDir,
                               std::ostream& err, int& failures) {
  // A scene: one second of 60 frames from its load.
  const std::string oneSecond =
      nlohmann::json{{"start", target}, {"steps", nlohmann::json::array({{{"frames", 60}}})}}.dump();
  const auto scenario =
      namesScenarioFile(target)
          ? std::make_unique<Scenario>(target, registry, assetsDir)
          : std::make_unique<Scenario>("scene \"" + target + "\"", oneSecond, registry, assetsDir);
  // As a front-end starts: on that screen, an emulated headset looking ahead.
  InputState input;
  // The screen has to be set before startWith, which hands this input to the scenario.
  input.screen = screen;
  input.gyro = attitudeShowing(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  scenario->startWith(input);
  std::vector<LayoutLine> lines;
  Viewer viewer;
  viewer.finished = [&](Engine& engine) {
    const float height = static_cast<float>(screen.y);
    // Screen rectangles count y up from the bottom, so the top edge comes from max.y. On a height
    // of 720, y from 100 to 150 becomes 570 to 620.
    auto topLeft = [&](const ScreenRect& r) {
      return glm::ivec4(roundedPixels(r.min.x), roundedPixels(height - r.max.y), roundedPixels(r.max.x),
                        roundedPixels(height - r.min.y));
    };
    const Viewport viewport = layoutViewport(engine);
    const glm::ivec4 safe = topLeft({viewport.safeMin(), viewport.safeMin() + viewport.safeSize()});
    for (const OnScreen& s : onScreen(engine))
      lines.push_back({engine.sceneName(), engine.world().get(s.id)->name, s.kind == OnScreen::Kind::Button,
                       topLeft(s.rect), safe});
  };
  // What the file prints is not the report's, nor is the game's debug log
  // (told when runs are watched); a failed expectation is said on `err`.
  std::ostream quiet(nullptr);
  RunLog runs;
  failures = scenario->run(quiet, err, viewer, &runs);
  return lines;
}

// The safe area is left out of the text; it is there for callers of layOut.
std::string layoutLineText(const LayoutLine& l) {
  return l.scene + " " + l.object + (l.button ? " button " : " label ") + std::to_string(l.rect.x) + " " +
         std::to_string(l.rect.y) + " " + std::to_string(l.rect.z) + " " + std::to_string(l.rect.w);
}

int reportLayout(const std::vector<std::string>& targets, glm::ivec2 screen,
                 const ComponentRegistry& registry, const std::string& assetsDir, std::ostream& out,
                 std::ostream& err) {
  int status = 0;
  for (const std::string& target : targets) {
    // The try is inside the loop, so an invalid target does not stop the next. Its lines are
    // collected before any is written, so it leaves none on the output. Failed expectations don't
    // change the status.
    try {
      int failures = 0;
      for (const LayoutLine& line : layOut(target, screen, registry, assetsDir, err, failures))
        out << layoutLineText(line) << "\n";
    } catch (const InvalidScenario& e) {
      err << "velora-sim: " << e.what() << "\n";
      status = 2;
    }
  }
  return status;
}

} // namespace velora::sim
