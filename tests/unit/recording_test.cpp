// A run written down as a scenario file: which steps each frame gives, that
// velora-sim plays the file back to the recorded result, and that a file that
// cannot be written leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "components.h"
#include "headless_rig.h"
#include "platform/registry.h"
#include "sim/recording.h"
#include "sim/scenario.h"
#include "state/fields.h"

using namespace velora;
namespace fs = std::filesystem;

namespace {

class RecordingTest : public ::testing::Test {
protected:
  ComponentRegistry registry;
  std::unique_ptr<SceneLibrary> scenes;
  velora::testing::HeadlessRig rig;
  std::unique_ptr<Engine> engine;
  fs::path dir;
  const Json scene = Json::parse(R"({"objects": [{"name": "box", "collider": {"box": [1, 1, 1]}}]})");

  void SetUp() override {
    registerGameComponents(registry);
    scenes = std::make_unique<SceneLibrary>(registry);
    scenes->addScene("plain", scene, "test");
    engine = rig.makeEngine(*scenes);
    engine->physicsStep = 1.0f / 60.0f;
    std::string templ = (fs::temp_directory_path() / "velora-recording-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }

  sim::RecordingStart start() {
    sim::RecordingStart s;
    s.scene = "plain";
    s.seed = 99;
    s.frameTime = s.physicsStep = engine->physicsStep;
    s.prefs = {{"coinsA", 12.5f}};
    s.scenes["plain"] = scene; // not one of the game's own scenes
    return s;
  }
  void frame(sim::Recording& r, float dt, bool covered = false) {
    r.beforeFrame(*engine, dt);
    engine->frame(dt);
    r.afterFrame(*engine, covered);
  }
};

TEST_F(RecordingTest, EachFrameGivesWhatChangedBeforeItThenTheFrame) {
  const std::string path = (dir / "run.json").string();
  sim::Recording r;
  std::string error;
  ASSERT_TRUE(r.open(path, start(), error)) << error;
  engine->loadScene("plain");
  const float step = engine->physicsStep;

  frame(r, step);
  frame(r, step);
  frame(r, 0.05f);
  engine->wantedInput.keys[static_cast<int>(Key::LeftArrow)] = true;
  engine->wantedInput.pointer = {10.5f, 20.0f};
  engine->wantedInput.touches = {{{3.0f, 4.0f}, TouchPhase::Began}};
  frame(r, step);
  rig.services.ads.interstitial = true;
  rig.services.ping.start("127.0.0.1");
  rig.services.ping.reply = true;
  frame(r, step);
  engine->applicationPause();
  r.beforeFrame(*engine, step);
  engine->frame(step);
  r.delivered(AdKind::Interstitial, "onAdLoaded", "");
  r.delivered(AdKind::Rewarded, "onAdFailedToLoad", "bad \xff byte"); // not UTF-8
  r.afterFrame(*engine, false);
  frame(r, step, true); // under a full-screen ad: say again what is ready
  frame(r, step);
  r.load("plain");
  frame(r, step);
  ASSERT_TRUE(r.finish(*engine, error)) << error;

  const Json file = readJsonFile(path);
  EXPECT_EQ(file["start"], "plain");
  EXPECT_EQ(file["seed"], 99);
  EXPECT_EQ(file["prefs"], Json({{"coinsA", 12.5}}));
  EXPECT_EQ(file["frame_time"], file["physics_step"]);
  EXPECT_EQ(file["build"], Json(scenes->build));
  EXPECT_EQ(file["steps"], Json::parse(R"([
    {"frames": 2},
    {"frames": 1, "dt": 0.05},
    {"key": "LeftArrow", "held": true},
    {"pointer": [10.5, 20.0]},
    {"touches": [{"x": 3.0, "y": 4.0, "phase": "began"}]},
    {"frames": 1},
    {"ads": {"interstitial": "ready"}},
    {"ping": "reply"},
    {"frames": 1},
    {"app_pause": true},
    {"ads_event": {"kind": "interstitial", "name": "onAdLoaded", "message": ""}},
    {"ads_event": {"kind": "rewarded", "name": "onAdFailedToLoad", "message": "bad \ufffd byte"}},
    {"frames": 2},
    {"ads": {"interstitial": "ready", "rewarded": "none", "video": "none"}},
    {"frames": 1},
    {"load": "plain"},
    {"frames": 1},
    {"print": ["score.score", "score.distance", "score.coins", "scene"]},
    {"expect": {"score.score": 0.0, "score.distance": 0.0, "score.coins": 0.0, "scene": "plain"}}
  ])"));
  sim::Scenario scenario(path, registry, VELORA_ASSETS_DIR);
  EXPECT_EQ(scenario.run(std::cout, std::cerr), 0);
}

TEST_F(RecordingTest, AFileThatCannotBeWrittenIsNamedAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    fs::path target;
    bool opens;
  };
  fs::create_directory(dir / "taken");
  const Case cases[] = {
      {"no such directory", dir / "missing" / "run.json", false},
      {"a directory stands at the path", dir / "taken", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Recording r;
    std::string error;
    ASSERT_EQ(r.open(c.target.string(), start(), error), c.opens) << error;
    if (c.opens) {
      engine->loadScene("plain");
      frame(r, engine->physicsStep);
      EXPECT_FALSE(r.finish(*engine, error));
    }
    EXPECT_NE(error.find(c.target.string() + ": cannot be written"), std::string::npos) << error;
  }
  {
    sim::Recording unfinished;
    std::string error;
    ASSERT_TRUE(unfinished.open((dir / "left.json").string(), start(), error)) << error;
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(dir / "taken"));
}

} // namespace
