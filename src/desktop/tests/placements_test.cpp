// The ad placements on the desktop's simulated network: a banner drawn where
// its scene puts it, a rewarded video that pays only when watched to the end,
// and a settings file whose bad id keeps the network off.
#include <filesystem>
#include <fstream>

#include "components.h"
#include "fixture.h"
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

} // namespace
} // namespace velora::desktop::testing
