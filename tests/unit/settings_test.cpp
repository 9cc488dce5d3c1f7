// The global settings: they outlive scene loads, and a quit saves the store,
// including writes made later in the frame of the request.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/registry.h"

using namespace velora;

namespace {

// Quits, then writes, in one frame handler.
struct quitter : Component {
  // The write comes after quit() on purpose: the save that quit() makes at once cannot contain
  // "after", so finding it on storage proves a second save.
  void update() override {
    engine().quit();
    prefs().set("after", 2);
  }
};

struct Settings : velora::testing::EngineTest {
  void SetUp() override {
    registry.add<quitter>("quitter");
    scene("A", R"({"objects": [{"name": "a"}]})");
    scene("Q", R"({"objects": [{"name": "q", "components": [{"type": "quitter"}]}]})");
    boot("A");
    frames();
  }
};

TEST_F(Settings, SurviveSceneLoads) {
  engine->setTimeScale(0.5f);
  engine->setVolume(0.25f);
  engine->setAudioPaused(true);
  engine->setSleepNever(true);
  // Loads the same scene again: the objects are replaced, while the settings belong to the engine
  // and must keep their values.
  engine->loadScene("A");
  engine->frame(0.02f);
  const GlobalSettings& s = engine->settings();
  EXPECT_EQ(s.timeScale, 0.5f);
  EXPECT_EQ(s.volume, 0.25f);
  EXPECT_TRUE(s.audioPaused);
  EXPECT_TRUE(s.sleepNever);
  EXPECT_FALSE(s.quit);
}

TEST_F(Settings, QuitSavesTheStoreAtOnceAndAtTheEndOfTheFrame) {
  rig.prefs.set("before", 1);
  engine->quit();
  EXPECT_TRUE(engine->settings().quit);
  // No frame has run since quit(), so this value can only come from the save inside the call.
  EXPECT_EQ(rig.prefs.stored("before"), 1.0f);

  // The quit flag is already set here; the engine still runs the frame, and quitter asks again.
  engine->loadScene("Q");
  engine->frame(0.02f);
  EXPECT_EQ(rig.prefs.stored("after"), 2.0f);
}

} // namespace
