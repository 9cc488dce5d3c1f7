// The desktop game's loop: a frame that fails ends the game with one line and
// exit status 1, after the preferences are saved.
#include <filesystem>

#include "desktop/play.h"
#include "fixture.h"
#include "platform/sqlite_store.h"

namespace velora::desktop::testing {
namespace {

// Writes a preference each frame, and fails in its third.
struct failing : Component {
  int frames = 0;
  void update() override {
    engine().prefs().set("coinsA", static_cast<float>(++frames));
    if (frames == 3) throw std::runtime_error("the third frame failed");
  }
};

using PlayLoop = DesktopTest;

TEST_F(PlayLoop, AFailedFrameEndsTheGameAfterSaving) {
  registry.add<failing>("failing");
  scenes->addScene(
      "test", Json::parse(R"({"objects": [{"name": "f", "components": [{"type": "failing"}]}]})"), "test");
  const std::filesystem::path dir = std::filesystem::path(VELORA_DESKTOP_TEST_OUT) / "failed-frame-data";
  std::filesystem::remove_all(dir);
  GameOptions go;
  go.dataDir = dir.string();
  go.audio = false;
  Game game(window, *scenes, go);
  std::string error;
  ASSERT_TRUE(game.init(error)) << error;
  game.loadScene("test");
  PlayOptions po;
  po.frames = 10;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(play(game, window, po), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "velora: the third frame failed\n");
  const auto stored = SqlitePrefStore::open(storePath(dir.string()), {});
  EXPECT_EQ(stored->get("coinsA"), 3.0f);
}

} // namespace
} // namespace velora::desktop::testing
