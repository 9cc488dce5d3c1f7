// soundon lifts the master audio pause, which only the pause overlay sets: no
// component of this subsystem can raise it in a scenario, so it is raised here.
#include <gtest/gtest.h>

#include "components.h"
#include "headless_rig.h"
#include "platform/registry.h"

using namespace velora;

TEST(soundon, APressLiftsTheAudioPauseAndLeavesTheTimeScale) {
  ComponentRegistry registry;
  registerGameComponents(registry);
  SceneLibrary scenes(registry);
  scenes.addScene("Menu", Json::parse(R"({"objects": [
    {"name": "soundonbtn", "collider": {"box": [1, 1, 1]}, "components": [{"type": "soundon"}]}]})"),
                  "Menu");
  velora::testing::HeadlessRig rig;
  auto engine = rig.makeEngine(scenes);
  engine->loadScene("Menu");
  engine->frame(0.02f);
  engine->setTimeScale(0);
  engine->setAudioPaused(true);
  engine->frame(0.02f);
  EXPECT_TRUE(engine->settings().audioPaused);
  engine->pressObject("soundonbtn");
  engine->frame(0.02f);
  EXPECT_FALSE(engine->settings().audioPaused);
  EXPECT_EQ(engine->settings().timeScale, 0.0f);
}
