// A run played with the mouse, keys, tilt, a touch and a focus change is
// recorded; velora-sim plays the file back to the same run, and so does the
// window's replay.
#include <set>

#include "components.h"
#include "desktop/replay.h"
#include "fixture.h"
#include "sim/scenario.h"
#include "state/prefkeys.h"
#include "state/registry.h"

namespace velora::desktop::testing {
namespace {

struct Recorded : DesktopTest {
  void SetUp() override {
    DesktopTest::SetUp();
    registerGameComponents(registry);
    scenes->loadGameAssets(VELORA_ASSETS_DIR);
  }
  void startGame(std::uint32_t seed) {
    GameOptions go;
    go.memoryStore = true;
    go.audio = false;
    go.seed = seed;
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
  }
  void focus(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    push(e);
  }
  void finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  // The run's result as the recording's last step reads it.
  Json result() {
    Json r = Json::object();
    for (const std::string& p : sim::Recording::resultPaths()) {
      if (p == "scene")
        r[p] = game->engine().sceneName();
      else
        r[p] = floatJson(*std::get<float*>(state::findClassField(p)->value(game->engine().state())));
    }
    return r;
  }
};

TEST_F(Recorded, APlayedRunPlaysBackToTheSameScoreDistanceAndCoins) {
  startGame(7);
  game->engine().prefs().set(keys::coinsA, 40);
  game->engine().prefs().set(keys::controls, 0); // tilt and the arrow keys steer
  game->loadScene("menu");
  const std::string path = std::string(VELORA_DESKTOP_TEST_OUT) + "/recorded_run.json";
  std::string error;
  ASSERT_TRUE(game->record(path, error)) << error;
  step();
  click("playbutton"); // picked from the pointer, as a player's click is
  step();
  ASSERT_EQ(game->engine().sceneName(), "Game");
  tap(SDL_SCANCODE_SPACE); // the remote button opens the start gate
  key(SDL_SCANCODE_RIGHT, true);
  step(40);
  key(SDL_SCANCODE_RIGHT, false);
  tap(SDL_SCANCODE_A, 12); // the emulated tilt eases in and out
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.xrel = 25;
  push(motion);
  finger(SDL_FINGERDOWN, 0.8f, 0.5f);
  step(3);
  finger(SDL_FINGERUP, 0.8f, 0.5f);
  step(30);
  focus(SDL_WINDOWEVENT_FOCUS_LOST); // the application pause: the pause overlay
  step();
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  step(20);
  click("resumebutton");
  key(SDL_SCANCODE_LEFT, true);
  step(25);
  key(SDL_SCANCODE_LEFT, false);
  step(1500);
  const Json reached = result();
  ASSERT_TRUE(game->finishRecording(error)) << error;
  EXPECT_GT(reached["score.score"].get<double>(), 0.0);
  EXPECT_GT(reached["score.distance"].get<double>(), 0.0);
  // Coins depend on what the course lays ahead of an unsteered jet: any count
  // will do, as long as both playbacks reach the same.
  EXPECT_GE(reached["score.coins"].get<double>(), 0.0);

  const Json file = readJsonFile(path);
  EXPECT_EQ(file["start"], "menu");
  EXPECT_EQ(file["seed"], 7);
  EXPECT_EQ(file["prefs"], Json({{"coinsA", 40.0}, {"controls", 0.0}}));
  EXPECT_EQ(file["steps"].back()["expect"], reached);
  std::set<std::string> verbs;
  for (const Json& s : file["steps"])
    for (const auto& [verb, value] : s.items()) verbs.insert(verb);
  for (const char* v : {"pointer", "pointer_held", "remote", "key", "accel", "mouse_x", "touches", "gyro",
                        "screen", "app_pause", "frames"})
    EXPECT_TRUE(verbs.count(v)) << v;

  sim::Scenario scenario(path, registry, VELORA_ASSETS_DIR);
  EXPECT_EQ(scenario.run(std::cout, std::cerr), 0) << "velora-sim reaches " << reached.dump();
  ReplayOptions quick;
  quick.audio = false;
  quick.paced = false;
  EXPECT_EQ(Replay(window, quick).play(path, registry, VELORA_ASSETS_DIR), 0)
      << "the window's replay reaches " << reached.dump();
}

} // namespace
} // namespace velora::desktop::testing
