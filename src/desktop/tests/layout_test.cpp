// Where the screens put their words, at a desktop's shape and a phone's held
// upright: the final screen's lines inside its panel, the shop's message clear
// of its button, the controls panel alone on the screen.
#include "fixture.h"
#include "state/fields.h"

namespace velora::desktop::testing {
namespace {

struct Rect {
  glm::vec2 lo{1e9f}, hi{-1e9f};
  void add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool inside(const Rect& o) const {
    return lo.x >= o.lo.x && lo.y >= o.lo.y && hi.x <= o.hi.x && hi.y <= o.hi.y;
  }
  bool meets(const Rect& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

class Layout : public DesktopTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
  glm::ivec2 windowSize() const override { return GetParam(); }
  // The pixels (origin bottom-left) that the local square (-0.5..0.5 across
  // and up) of an object covers: a box's face, or a label's text.
  Rect onScreen(ObjectId id, glm::vec2 half) {
    Engine& e = game->engine();
    const render::CameraMatrices cam =
        render::cameraMatrices(e, render::drawnViewport(e, window.drawable(), false));
    const glm::mat4 toClip = cam.projection * cam.view * e.world().localToWorld(id);
    Rect r;
    for (int i = 0; i < 4; ++i) {
      const glm::vec4 c = toClip * glm::vec4((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, 0, 1);
      r.add((glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(window.drawable()));
    }
    return r;
  }
  Rect box(const std::string& name) { return onScreen(game->engine().find(name).id(), glm::vec2(0.5f)); }
  Rect label(const std::string& name) {
    const ObjRef o = game->engine().find(name);
    return onScreen(o.id(), game->renderer().measureText(o.text(), 1.0f) * 0.5f);
  }
  Rect screen() const { return {{0, 0}, glm::vec2(window.drawable())}; }
};

TEST_P(Layout, TheFinalScreensLinesStayInsideItsPanel) {
  startOwn("Game");
  game->engine().state().playlife.playlife = 0.0f;
  step(3);
  ASSERT_TRUE(game->engine().find("videoadsbar").activeInScene()) << "a wallet too short to continue";
  const Rect panel = box("finalpanel");
  EXPECT_TRUE(panel.inside(screen()));
  for (const char* name : {"finaltitle", "finalscorecaption", "finalscore", "finalbestcaption", "finalbest",
                           "finalvideolabel", "againlabel", "finalmenulabel"})
    EXPECT_TRUE(label(name).inside(panel)) << name;
  save("layout_final_" + std::to_string(GetParam().x));
}

TEST_P(Layout, TheShopsMessageKeepsClearOfItsButton) {
  startOwn("hangar");
  key(SDL_SCANCODE_RIGHT, true);
  step();
  key(SDL_SCANCODE_RIGHT, false);
  step();
  click("shop"); // 10000 coins for jet 1, none in the wallet
  ASSERT_TRUE(game->engine().find("mess").activeInScene());
  EXPECT_FALSE(label("mess").meets(box("shop")));
  EXPECT_TRUE(label("mess").inside(screen()));
  EXPECT_TRUE(label("buycaption").inside(box("shop")));
  save("layout_shop_" + std::to_string(GetParam().x));
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::Values(glm::ivec2(320, 180), glm::ivec2(206, 457)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace velora::desktop::testing
