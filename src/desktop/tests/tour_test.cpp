// A first-time player's tour of the game in a window of a desktop's and of a
// phone's shape: a run flown until the fuel and the hits end it, the
// interstitial over the final screen and the way back to it, the pause
// overlay, a rewarded video in the hangar, a jet bought and flown in both play
// scenes. Each stop is drawn into tour-WxH/ beside the test program.
#include <filesystem>

#include "fixture.h"
#include "platform/format.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::desktop::testing {
namespace {

namespace fs = std::filesystem;

class Tour : public DesktopTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
  std::string folder;

  glm::ivec2 windowSize() const override { return GetParam(); }
  void SetUp() override {
    DesktopTest::SetUp();
    folder = "tour-" + std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
    fs::create_directories(fs::path(VELORA_DESKTOP_TEST_OUT) / folder);
    registerGameComponents(registry);
    scenes->loadGameAssets(VELORA_ASSETS_DIR);
    GameOptions go;
    go.memoryStore = true;
    go.audio = false;
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
  }
  Engine& engine() { return game->engine(); }
  const state::ClassFields& state() { return engine().state(); }
  ObjRef find(const std::string& name) { return engine().find(name); }
  // Frames until `done` holds, at most `most`; whether it came to hold.
  template <class F> bool stepUntil(F done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  void shot(const std::string& name) { save(folder + "/" + name); }
  bool scene(const std::string& name) { return engine().sceneName() == name; }
};

TEST_P(Tour, AFirstTimePlayerFliesWatchesBuysAndFliesAgain) {
  game->engine().prefs().set(keys::coinsA, 9900);
  game->loadScene("menu");
  step(30);
  shot("01-menu");
  click("playbutton");
  ASSERT_TRUE(stepUntil([&] { return scene("Game"); }, 10));
  step(20);
  tap(SDL_SCANCODE_SPACE);
  step(150);
  shot("02-run");
  // No hands: the course ends the run.
  ASSERT_TRUE(stepUntil([&] { return !state().gameonn.gameonn; }, 60 * 60));
  const float score = std::ceil(state().score.score);
  shot("03-game-over");
  ASSERT_TRUE(stepUntil([&] { return game->ads().fullScreen(); }, 60)) << "the first run's interstitial";
  shot("04-ad");
  step(20 * 60); // the player looks at the ad for a while
  tap(SDL_SCANCODE_ESCAPE);
  step(60);
  shot("05-after-ad");
  EXPECT_TRUE(scene("Game"));
  EXPECT_FALSE(state().gameonn.gameonn) << "still the final screen of the run flown";
  EXPECT_EQ(find("finalscore").text(), formatNumber(score));

  // Another run, paused.
  click("againbutton");
  step(10);
  tap(SDL_SCANCODE_SPACE);
  step(120);
  tap(SDL_SCANCODE_ESCAPE);
  step(10);
  shot("06-paused");
  click("pausemenubutton");
  ASSERT_TRUE(stepUntil([&] { return scene("menu"); }, 10));
  step(5);
  shot("07-menu-again");

  // The hangar: a rewarded video watched to its end, then a jet bought.
  click("hangarbutton");
  ASSERT_TRUE(stepUntil([&] { return scene("hangar"); }, 10));
  ASSERT_TRUE(stepUntil([&] { return game->ads().rewardedVideoReady(); }, 300));
  const float wallet = engine().prefs().get(keys::coinsA);
  click("rewardvideo");
  ASSERT_TRUE(game->ads().fullScreen());
  ASSERT_TRUE(stepUntil([&] { return game->ads().countdown() <= 0.0f; }, 60 * 20));
  tap(SDL_SCANCODE_ESCAPE);
  step(20);
  shot("08-hangar-after-reward");
  step(100);
  EXPECT_EQ(engine().world().find("coinblast"), ObjectId{}) << "the coin burst has gone";
  EXPECT_EQ(engine().prefs().get(keys::coinsA), wallet + 100);
  tap(SDL_SCANCODE_RIGHT);
  step(5);
  shot("09-hangar-jet1");
  click("shop");
  step(5);
  shot("10-hangar-bought");
  EXPECT_EQ(engine().prefs().get(keys::plain[1]), 1.0f);
  click("hangarfly");
  ASSERT_TRUE(stepUntil([&] { return scene("Game"); }, 60 * 5));
  step(20);
  tap(SDL_SCANCODE_SPACE);
  step(120);
  shot("11-run-jet1");
  EXPECT_TRUE(find("jetmodel1").activeInScene());

  // The headset run, with the same jet.
  engine().loadScene("menu");
  step(5);
  click("headsetbutton");
  ASSERT_TRUE(stepUntil([&] { return scene("vr"); }, 10));
  EXPECT_TRUE(find("jetmodel1").activeInScene());
  step(60 * 6);
  shot("12-headset-run");
  ASSERT_TRUE(stepUntil([&] { return !state().gameonn.gameonn; }, 60 * 60));
  step(30);
  shot("13-headset-game-over");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Tour, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(412, 915)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace velora::desktop::testing
