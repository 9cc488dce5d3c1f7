// soundon lifts the master audio pause, which only the pause overlay sets: no
// component of this subsystem can raise it in a scenario, so it is raised here.
#include "components.h"
#include "engine_fixture.h"

using namespace velora;

using soundon = velora::testing::EngineTest;

TEST_F(soundon, APressLiftsTheAudioPauseAndLeavesTheTimeScale) {
  registerGameComponents(registry);
  scene("Menu", R"({"objects": [
    {"name": "soundonbtn", "collider": {"box": [1, 1, 1]}, "components": [{"type": "soundon"}]}]})");
  boot("Menu");
  frames();
  engine->setTimeScale(0);
  engine->setAudioPaused(true);
  frames();
  EXPECT_TRUE(engine->settings().audioPaused);
  engine->pressObject("soundonbtn");
  frames();
  EXPECT_FALSE(engine->settings().audioPaused);
  EXPECT_EQ(engine->settings().timeScale, 0.0f);
}
