// The game's own play scenes in the desktop front-end: the keys, the emulated
// tilt and the emulated headset steer them.
#include <algorithm>
#include <cmath>
#include <map>

#include "components.h"
#include "fixture.h"

namespace velora::desktop::testing {
namespace {

struct PlayScene : DesktopTest {
  // Starts the game in one of its own scenes, with the store holding `stored`.
  void play(const std::string& scene, const std::map<std::string, float>& stored = {}) {
    startOwn(scene, stored);
  }
  ObjRef find(const std::string& name) { return game->engine().find(name); }
  // The remote button (Space) opens the start gate.
  void startRun() {
    key(SDL_SCANCODE_SPACE, true);
    step();
    key(SDL_SCANCODE_SPACE, false);
    step();
  }
  float roll(const std::string& name) { return find(name).eulerAngles().z; }
  // The jet's white body shows in a small box below the middle of the view.
  bool jetInView() {
    const auto px = pixels();
    int whitest = 0;
    for (int y = kSize.y * 55 / 100; y < kSize.y * 70 / 100; ++y)
      for (int x = kSize.x * 40 / 100; x < kSize.x * 60 / 100; ++x) {
        const glm::ivec3 c = pixel(px, x, y);
        whitest = std::max(whitest, std::min({c.x, c.y, c.z}));
      }
    return whitest > 200;
  }
};

TEST_F(PlayScene, ArrowKeysRollTheCourseAndTheJetAndTheCameraRideAlong) {
  play("Game");
  startRun();
  const float z0 = find("player").position().z;
  EXPECT_TRUE(jetInView());
  key(SDL_SCANCODE_RIGHT, true);
  step(60);
  save("play_rolled_right");
  // 100 degrees per second about the own z axis; the jet takes the roll one
  // physics step later, and flies on at 50 units per second.
  EXPECT_NEAR(roll("Cam"), 260.0f, 0.5f);
  EXPECT_NEAR(roll("player"), 260.0f + 100.0f / 60.0f, 0.5f);
  EXPECT_NEAR(find("player").position().z - z0, 50.0f, 0.01f);
  EXPECT_NEAR(find("camera").position().z, find("player").position().z - 9.0f, 0.2f);
  EXPECT_TRUE(jetInView()) << "the camera rolls with the jet";
  key(SDL_SCANCODE_RIGHT, false);
  // The emulated tilt rolls the other way, by the accelerometer's x in each
  // frame: a short press eases in and out over a few frames.
  key(SDL_SCANCODE_A, true);
  step(5);
  key(SDL_SCANCODE_A, false);
  step(10);
  EXPECT_GT(roll("Cam"), 270.0f);
  EXPECT_LT(roll("Cam"), 300.0f);
  save("play_tilted_left");
  // Upside down, the floor of the course is overhead: it never comes between
  // the camera and the jet.
  key(SDL_SCANCODE_RIGHT, true);
  for (int i = 0; i < 200 && std::fabs(roll("Cam") - 180.0f) > 2.0f; ++i) step();
  key(SDL_SCANCODE_RIGHT, false);
  step();
  EXPECT_NEAR(roll("Cam"), 180.0f, 3.0f);
  save("play_upside_down");
  EXPECT_TRUE(jetInView()) << "upside down";
}

TEST_F(PlayScene, TheAutopilotClosesAFullScreenAdAsAPlayerWould) {
  autopilot = true;
  play("Game");
  client::SimulatedAds& ads = game->ads();
  ads.loadInterstitial("unit");
  for (int i = 0; i < 600 && !ads.interstitialReady(); ++i) step();
  ads.showInterstitial();
  step(60);
  EXPECT_TRUE(ads.fullScreen()) << "it is up for a moment";
  step(40);
  EXPECT_FALSE(ads.fullScreen());
}

TEST_F(PlayScene, TheStoredControlMethodSteersTheRun) {
  play("Game", {{"controls", 1}}); // screen halves
  startRun();
  mouseButton(true, {kSize.x * 3 / 4, kSize.y / 2});
  step(30);
  EXPECT_NEAR(roll("Cam"), 310.0f, 0.5f);
  mouseButton(false, {kSize.x * 3 / 4, kSize.y / 2});
  key(SDL_SCANCODE_LEFT, true);
  step(30);
  EXPECT_NEAR(roll("Cam"), 310.0f, 0.5f) << "the arrow keys do not steer by the screen halves";
}

TEST_F(PlayScene, TheHeadsetCameraFollowsTheEmulatedHeadAndTheRemoteRecentresIt) {
  play("vr");
  auto forward = [&](const std::string& name) { return find(name).forward(); };
  EXPECT_NEAR(forward("Cam").z, 1.0f, 1e-4f) << "the emulated head starts looking ahead";
  // Right drag: 0.25 degrees of turn per pixel.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  push(e);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 360;
  push(motion);
  step(2);
  save("play_headset_right");
  EXPECT_NEAR(forward("Cam").x, 1.0f, 1e-4f);
  EXPECT_NEAR(forward("player").x, 1.0f, 1e-4f) << "the jet flies where the head looks";
  startRun();
  EXPECT_NEAR(forward("Cam").z, 1.0f, 1e-4f)
      << "recentred: the head's heading now shows as the start heading";
}

} // namespace
} // namespace velora::desktop::testing
