// The layout report and the drawing agree: a label is drawn within the box
// that velora-sim --layout gives it, and fills it; the built-in text metrics
// are those of the font the renderer draws with.
#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/on_screen.h"
#include "platform/text_metrics.h"
#include "render/text.h"

namespace velora::desktop::testing {
namespace {

using LayoutReport = DesktopTest;

TEST_F(LayoutReport, TheBuiltInMetricsAreTheFontsOwn) {
  std::string error;
  const render::Font* font = render::defaultFont(error);
  ASSERT_TRUE(font) << error;
  if (render::Font::findDefault().find("DejaVuSans-Bold") == std::string::npos)
    GTEST_SKIP() << "the labels' font is not DejaVu Sans Bold here: " << render::Font::findDefault();
  for (char c = ' '; c <= '~'; ++c)
    EXPECT_NEAR(font->ownAdvance(c), text::advance(c), 1e-5f) << "'" << c << "'";
  EXPECT_NEAR(font->ownAscent(), text::ascent(), 1e-5f);
}

// The box of the pixels that differ between two frames, within [lo, hi).
struct Drawn {
  glm::ivec2 min{1 << 20}, max{-1};
};
Drawn changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, glm::ivec2 size,
              glm::ivec2 lo, glm::ivec2 hi) {
  Drawn d;
  for (int y = lo.y; y < hi.y; ++y)
    for (int x = lo.x; x < hi.x; ++x) {
      const std::size_t i = static_cast<std::size_t>((y * size.x + x) * 4);
      if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) {
        d.min = glm::min(d.min, glm::ivec2(x, y));
        d.max = glm::max(d.max, glm::ivec2(x + 1, y + 1));
      }
    }
  return d;
}

TEST_F(LayoutReport, LabelsAreDrawnInTheBoxesTheReportGives) {
  // A screen label in the top-left quarter, a 3D label in the bottom-right one.
  start(R"([{"name": "Cam", "camera": {"fov": 60}},
            {"name": "corner", "position": [0.03, 0.95, 0], "scale": [0.8, 0.8, 1], "screen_text": "Wally 42"},
            {"name": "sign", "position": [1.6, -1.0, 6], "scale": [0.6, 0.6, 1], "text": "QUIT?\nNO WAY"}])");
  const glm::ivec2 size = window.drawable();
  std::vector<OnScreen> shown = velora::onScreen(game->engine());
  ASSERT_EQ(shown.size(), 2u);
  const auto with = pixels();
  World& world = game->engine().world();
  for (const char* name : {"corner", "sign"}) world.get(world.find(name))->text->text.clear();
  step();
  const auto without = pixels();
  for (const OnScreen& s : shown) {
    const bool top = s.rect.centre().y > size.y / 2.0f;
    const Drawn d = top ? changed(with, without, size, {0, 0}, {size.x, size.y / 2})
                        : changed(with, without, size, {0, size.y / 2}, size);
    // The report's box, from the top-left; the outline may reach a little
    // past it, the glyphs' sides and the line's ascent leave a little inside.
    const glm::vec2 lo(s.rect.min.x, static_cast<float>(size.y) - s.rect.max.y);
    const glm::vec2 hi(s.rect.max.x, static_cast<float>(size.y) - s.rect.min.y);
    const float slack = 3.0f;
    EXPECT_GE(d.min.x, lo.x - slack);
    EXPECT_GE(d.min.y, lo.y - slack);
    EXPECT_LE(d.max.x, hi.x + slack);
    EXPECT_LE(d.max.y, hi.y + slack);
    EXPECT_GT(d.max.x - d.min.x, 0.85f * (hi.x - lo.x));
    EXPECT_GT(d.max.y - d.min.y, 0.6f * (hi.y - lo.y));
  }
  save("layout_labels");
}

// The window made upright by the player: the scenes lay themselves out for
// the new shape, and every button and label stays in it.
struct Resized : DesktopTest {
  glm::ivec2 windowSize() const override { return {800, 480}; }
};

TEST_F(Resized, AWindowTurnedUprightKeepsEveryButtonAndLabelInside) {
  startOwn("menu");
  SDL_SetWindowSize(window.handle(), 480, 720);
  for (const char* scene : {"menu", "hangar", "controls", "Game"}) {
    game->loadScene(scene);
    step(10);
    const glm::ivec2 size = window.drawable();
    ASSERT_EQ(size, glm::ivec2(480, 720)) << "the offscreen window took the new size";
    const std::vector<OnScreen> shown = velora::onScreen(game->engine());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const OnScreen& s) {
      return s.kind == OnScreen::Kind::Button;
    })) << scene;
    for (const OnScreen& s : shown) {
      const std::string what = std::string(scene) + " " + game->engine().world().get(s.id)->name;
      EXPECT_GE(s.rect.min.x, -1.0f) << what;
      EXPECT_GE(s.rect.min.y, -1.0f) << what;
      EXPECT_LE(s.rect.max.x, size.x + 1.0f) << what;
      EXPECT_LE(s.rect.max.y, size.y + 1.0f) << what;
    }
  }
}

} // namespace
} // namespace velora::desktop::testing
