// The ad placements on the desktop's simulated network: a banner drawn where
// its scene puts it, a rewarded video that pays only when watched to the end,
// a settings file whose bad id keeps the network off, and the game away
// while a full-screen ad covers it.
#include <filesystem>
#include <fstream>

#include "components.h"
#include "fixture.h"
#include "platform/format.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::desktop::testing {
namespace {

struct Placements : DesktopTest {
  void SetUp() override {
    DesktopTest::SetUp();
    ads::registerComponents(registry);
  }
  void startWith(const std::string& objects, const std::string& settings = "") {
    scenes->addScene("test", Json::parse(R"({"objects": )" + objects + "}"), "test");
    GameOptions go;
    go.memoryStore = true;
    go.audio = false;
    go.gameSettingsFile = settings;
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
    game->loadScene("test");
    step();
  }
  float wallet() { return game->engine().prefs().get(keys::coinsA); }
};

const char* kShop = R"([{"name": "Cam", "camera": {"fov": 60}},
  {"name": "ads", "components": [{"type": "banner_bottom"}]},
  {"name": "rv", "position": [0, 0, 6], "collider": {"box": [1, 1, 1]}, "components": [{"type": "R_video"}]}])";

TEST_F(Placements, ABannerIsDrawnAndARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  for (const bool watched : {false, true}) {
    startWith(kShop);
    step(120); // the banner and the video load
    ASSERT_EQ(game->ads().banners().size(), 1u);
    EXPECT_EQ(game->ads().banners()[0].position, AdPosition::Bottom);
    EXPECT_GT(pixel(pixels(), 6, kSize.y - 6).y, 180) << "the banner's light face at the bottom";
    ASSERT_TRUE(game->ads().rewardedVideoReady());
    const float before = wallet();
    game->engine().pressObject("rv");
    step();
    ASSERT_EQ(game->ads().screen(), client::SimulatedAds::Screen::Rewarded);
    step(watched ? 400 : 60);
    game->ads().close();
    step(2);
    EXPECT_EQ(wallet(), before + (watched ? 100.0f : 0.0f)) << watched;
    EXPECT_FALSE(game->engine().find("rv").colliderEnabled());
    game.reset();
    scenes = std::make_unique<SceneLibrary>(registry);
  }
}

TEST_F(Placements, ABadIdInTheSettingsKeepsTheNetworkOff) {
  const std::filesystem::path file = std::filesystem::path(VELORA_DESKTOP_TEST_OUT) / "bad_settings.conf";
  std::ofstream(file) << "appID = ca-app-pub-123~456\n";
  startWith(kShop, file.string());
  step(120);
  EXPECT_FALSE(game->client().gameSettings().adsOn);
  EXPECT_TRUE(game->ads().banners().empty());
  EXPECT_FALSE(game->ads().rewardedVideoReady());
  std::filesystem::remove(file);
}

// A full-screen ad covers the game as it covers an application on a phone:
// the engine's frames stop (the final screen's own reload and start timer
// too) and the application pause is delivered; the player comes back to the
// screen they left.
struct UnderAnAd : DesktopTest {
  Engine& engine() { return game->engine(); }
  client::SimulatedAds& ads() { return game->ads(); }
  void openGate() {
    key(SDL_SCANCODE_SPACE, true);
    step();
    key(SDL_SCANCODE_SPACE, false);
    step();
  }
  // Waits out the network's load and the start of the run.
  void flyUntilReady() {
    startOwn("Game");
    for (int i = 0; i < 600 && !ads().interstitialReady(); ++i) step();
    ASSERT_TRUE(ads().interstitialReady());
    openGate();
    ASSERT_TRUE(engine().state().gameonn.gamerun);
  }
};

TEST_F(UnderAnAd, TheAfterRunInterstitialFreezesTheFinalScreenUntilItCloses) {
  flyUntilReady();
  engine().state().playlife.playlife = 0.0f; // the run ends
  for (int i = 0; i < 30 && !ads().fullScreen(); ++i) step();
  ASSERT_TRUE(ads().fullScreen()) << "the first start's after-run interstitial";
  const std::string score = formatNumber(std::ceil(engine().state().score.score));
  const std::uint64_t frames = engine().frameCount();
  step(60 * 15); // longer than the final screen waits to reload by itself
  EXPECT_EQ(engine().frameCount(), frames);
  EXPECT_TRUE(engine().applicationPausePending()) << "away, as the platform says";
  save("ad_over_the_final_screen");
  key(SDL_SCANCODE_ESCAPE, true);
  step();
  key(SDL_SCANCODE_ESCAPE, false);
  step(5);
  EXPECT_FALSE(ads().fullScreen());
  EXPECT_FALSE(engine().applicationPausePending());
  EXPECT_GT(engine().frameCount(), frames);
  EXPECT_FALSE(engine().state().gameonn.gameonn) << "still the run that ended";
  EXPECT_EQ(engine().find("finalscore").text(), score);
  EXPECT_EQ(engine().settings().timeScale, 1.0f) << "a final screen is not paused";
  save("final_screen_after_the_ad");
}

TEST_F(UnderAnAd, AnAdOverARunInFlightLeavesItPaused) {
  flyUntilReady();
  step(30);
  const float energy = engine().state().playlife.playlife;
  ads().showInterstitial();
  step(60 * 5);
  EXPECT_EQ(engine().state().playlife.playlife, energy);
  ads().close();
  step(3);
  EXPECT_TRUE(engine().find("pauseoverlay").activeSelf()) << "the application pause paused the run";
  EXPECT_EQ(engine().settings().timeScale, 0.0f);
  EXPECT_TRUE(engine().state().gameonn.gamerun);
  // The frame back still runs at the time scale it began with.
  EXPECT_NEAR(engine().state().playlife.playlife, energy, 0.01f / 60.0f + 1e-6f);
}

} // namespace
} // namespace velora::desktop::testing
