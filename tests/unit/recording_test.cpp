// A run written down as a scenario file: which steps each frame gives, that
// velora-sim plays the file back to the recorded result, and that a file that
// cannot be written leaves nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "components.h"
#include "engine_fixture.h"
#include "platform/registry.h"
#include "sim/recording.h"
#include "sim/scenario.h"
#include "state/fields.h"

using namespace velora;
namespace fs = std::filesystem;

namespace {

class RecordingTest : public velora::testing::EngineTest {
protected:
  fs::path dir;
  const Json plain = Json::parse(R"({"objects": [{"name": "box", "collider": {"box": [1, 1, 1]}}]})");

  void SetUp() override {
    registerGameComponents(registry);
    scenes->addScene("plain", plain, "test");
    engine = rig.makeEngine(*scenes, 1.0f / 60.0f);
    std::string templ = (fs::temp_directory_path() / "velora-recording-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }

  sim::RecordingStart start() {
    sim::RecordingStart s;
    s.scene = "plain";
    s.seed = 99;
    s.frameTime = s.physicsStep = engine->physicsStep();
    s.prefs = {{"coinsA", 12.5f}};
    s.scenes["plain"] = plain; // not one of the game's own scenes
    return s;
  }
  void frame(sim::Recording& r, float dt, bool covered = false) {
    r.beforeFrame(*engine, input, dt);
    engine->frame(dt, input);
    r.afterFrame(*engine, covered);
  }
};

TEST_F(RecordingTest, EachFrameGivesWhatChangedBeforeItThenTheFrame) {
  const std::string path = (dir / "run.json").string();
  sim::Recording r;
  r.open(path, start());
  engine->loadScene("plain");
  const float step = engine->physicsStep();

  frame(r, step);
  frame(r, step);
  frame(r, 0.05f);
  input.keys[static_cast<int>(Key::LeftArrow)] = true;
  input.pointer = {10.5f, 20.0f};
  input.touches = {{{3.0f, 4.0f}, TouchPhase::Began}};
  frame(r, step);
  rig.services.ads.interstitial = true;
  rig.services.ping.start("127.0.0.1");
  rig.services.ping.reply = true;
  frame(r, step);
  engine->applicationPause();
  r.beforeFrame(*engine, input, step);
  engine->frame(step, input);
  r.delivered(AdKind::Interstitial, "onAdLoaded", "");
  r.delivered(AdKind::Rewarded, "onAdFailedToLoad", "bad \xff byte"); // not UTF-8
  r.afterFrame(*engine, false);
  frame(r, step, true); // under a full-screen ad: say again what is ready
  frame(r, step);
  r.load("plain");
  frame(r, step);
  r.finish(*engine);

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

// What stands at the path is never replaced unless it is a file: a device,
// a named pipe, a socket or a directory is refused before anything is
// recorded (the game exits 2 at the start), and nothing is made beside it.
TEST_F(RecordingTest, AFileThatCannotBeWrittenIsNamedAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    fs::path target;
    const char* error;
  };
  fs::create_directory(dir / "taken");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  const std::string sockPath = (dir / "sock").string();
  ASSERT_LT(sockPath.size(), sizeof at.sun_path);
  std::memcpy(at.sun_path, sockPath.c_str(), sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  const Case cases[] = {
      {"no such directory", dir / "missing" / "run.json", ": cannot be written"},
      {"a directory", dir / "taken", ": is a directory, not a file"},
      {"a named pipe", dir / "pipe", ": is a named pipe, not a file"},
      {"a socket", dir / "sock", ": is a socket, not a file"},
      {"a device", "/dev/null", ": is a device, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Recording r;
    std::string error;
    try {
      r.open(c.target.string(), start());
      ADD_FAILURE() << "opened";
    } catch (const sim::RecordingFailed& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.target.string() + c.error), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  ::close(sock);
  fs::remove(dir / "pipe");
  fs::remove(dir / "sock");
  {
    sim::Recording unfinished;
    unfinished.open((dir / "left.json").string(), start());
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(dir / "taken"));
}

// A link at the path: the recording replaces the file it names and the link
// stays. A recording that cannot be put in place at the end is kept, named.
TEST_F(RecordingTest, ALinkIsWrittenThroughAndAFinishedRecordingIsNeverDeleted) {
  fs::create_directory(dir / "runs");
  std::ofstream(dir / "runs" / "last.json") << "old";
  fs::create_symlink(dir / "runs" / "last.json", dir / "link.json");
  {
    sim::Recording r;
    r.open((dir / "link.json").string(), start());
    engine->loadScene("plain");
    frame(r, engine->physicsStep());
    r.finish(*engine);
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_GT(fs::file_size(dir / "runs" / "last.json"), 3u) << "the link's file holds the recording";

  sim::Recording r;
  r.open((dir / "late.json").string(), start());
  frame(r, engine->physicsStep());
  fs::create_directories(dir / "late.json" / "in the way"); // the rename cannot replace it
  std::string error;
  try {
    r.finish(*engine);
  } catch (const sim::RecordingFailed& e) {
    error = e.what();
  }
  const std::string kept = "; the recording is kept at ";
  ASSERT_NE(error.find(kept), std::string::npos) << error;
  EXPECT_GT(fs::file_size(error.substr(error.find(kept) + kept.size())), 0u);
}

} // namespace
