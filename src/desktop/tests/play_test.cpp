// The game's own play scenes in the desktop front-end: the keys, the emulated
// tilt and the emulated headset steer them.
#include <algorithm>
#include <cmath>
#include <map>

#include "components.h"
#include "fixture.h"
#include "platform/animation.h"
#include "render/renderer.h"
#include "state/fields.h"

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

// Where in the frame the pixels of a colour are: their count and bounds.
struct Spot {
  int count = 0;
  glm::ivec2 lo{1 << 20}, hi{-1};
};
template <class F> Spot spotOf(const std::vector<unsigned char>& px, glm::ivec2 size, F is, int fromRow = 0) {
  Spot s;
  for (int y = fromRow; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const std::size_t i = static_cast<std::size_t>((y * size.x + x) * 4);
      if (!is(glm::ivec3(px[i], px[i + 1], px[i + 2]))) continue;
      ++s.count;
      s.lo = glm::min(s.lo, glm::ivec2(x, y));
      s.hi = glm::max(s.hi, glm::ivec2(x, y));
    }
  return s;
}
bool gaugeGreen(glm::ivec3 c) { return c.y > 170 && c.x < 140 && c.z < 170; }
bool gaugeRed(glm::ivec3 c) { return c.x > 90 && c.y < 60 && c.z < 70; }

// The fuel gauge sits at the bottom centre in front of the course and the
// exhaust; at 0.3 and below it turns red and pulses with the warning beep.
TEST_F(PlayScene, TheFuelGaugeSitsAtTheBottomCentreAndTurnsRedAndPulsesWhenLow) {
  play("Game");
  startRun();
  step(60);
  save("play_gauge");
  const int bottom = kSize.y * 3 / 4;
  const Spot green = spotOf(pixels(), kSize, gaugeGreen, bottom);
  ASSERT_GT(green.count, 40) << "at the bottom";
  EXPECT_GT(green.lo.x, kSize.x / 4);
  EXPECT_LT(green.hi.x, kSize.x / 2) << "half a tank of the track's 1.4, from its left end";
  game->engine().state().playlife.playlife = 0.25f;
  step(2);
  const Spot bright = spotOf(pixels(), kSize, gaugeRed, bottom);
  EXPECT_EQ(spotOf(pixels(), kSize, gaugeGreen, bottom).count, 0) << "no green left";
  step(30); // half the warning's second
  const Spot dim = spotOf(
      pixels(), kSize, [](glm::ivec3 c) { return c.x > 40 && c.x < 140 && c.y < 30 && c.z < 40; }, bottom);
  save("play_gauge_low");
  EXPECT_GT(bright.count, 10);
  EXPECT_GT(dim.count, bright.count / 2) << "the red pulses";
  EXPECT_TRUE(
      clipRunning(*game->engine().world().get(game->engine().find("lowenergy").id())->animator, "warn"));
}

// A hit reads as one: the obstacle turns into glowing debris, the screen
// flashes red, the gauge's track flashes, and the energy bar is 0.1 shorter.
TEST_F(PlayScene, AHitFlashesTheScreenAndTheGauge) {
  play("Game");
  startRun();
  step(30);
  Engine& engine = game->engine();
  auto redness = [&] {
    const auto px = pixels();
    long sum = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) sum += px[i] - px[i + 2];
    return sum / static_cast<long>(px.size() / 4);
  };
  const long before = redness();
  const float energy = engine.state().playlife.playlife;
  const ObjRef jet = find("player");
  ObjRef block =
      engine.instantiate(*scenes->resource("block"), jet.position() + Vec3(0, 2, 0), jet.rotation());
  step();
  engine.contact(jet.id(), block.id());
  step(2);
  save("play_hit");
  EXPECT_NEAR(engine.state().playlife.playlife, energy - 0.1f, 0.01f);
  const glm::vec4 debris = engine.world().get(engine.find("debris").id())->renderer->color;
  EXPECT_GT(std::min({debris.x, debris.y, debris.z}), 0.7f) << "white hot";
  EXPECT_GT(redness(), before + 20) << "the flash";
  EXPECT_GT(find("fueltrack").color().x, 0.5f) << "the track flashes";
  step(60);
  EXPECT_LT(redness(), before + 10) << "and both pass";
  EXPECT_LT(find("fueltrack").color().x, 0.1f);
}

// The headset run is the play scene's: the course's obstacles and pickups,
// the jet chosen in the hangar, steered by the emulated head (a right drag).
TEST_F(PlayScene, TheHeadsetFliesTheCourseWithTheChosenJet) {
  play("vr", {{"playernum", 3}});
  EXPECT_TRUE(find("jetmodel3").activeSelf());
  EXPECT_FALSE(find("jetmodel0").activeSelf());
  startRun();
  ASSERT_TRUE(game->engine().state().gameonn.gamerun);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_RIGHT;
  push(down);
  // Look a little left and right and back for five seconds, then hold still
  // until something is in the way: the course comes along the way the head
  // looks.
  int hits = 0;
  float energy = game->engine().state().playlife.playlife;
  for (int frame = 0; frame < 1200 && hits == 0 && game->engine().state().gameonn.gameonn; ++frame) {
    if (frame < 300 && frame % 8 == 0) {
      SDL_Event motion{};
      motion.type = SDL_MOUSEMOTION;
      motion.motion.xrel = (frame / 40) % 2 ? 1 : -1;
      push(motion);
    }
    step();
    const float now = game->engine().state().playlife.playlife;
    if (now < energy - 0.05f) ++hits;
    energy = now;
    if (frame == 120) save("play_headset_run");
  }
  EXPECT_GT(hits, 0) << "the course's obstacles are in the way";
  EXPECT_GT(game->engine().state().score.coins, 0.0f) << "and its coins";
}

// Everything the headset scene shows in front of the head lies inside each
// eye's half of the screen.
TEST_F(PlayScene, TheHeadsetShowsItsLabelsAndPanelsInsideEachEye) {
  play("vr");
  startRun();
  step(2);
  Engine& engine = game->engine();
  for (const char* name : {"levelbanner", "finalscreen", "pauseoverlay"}) find(name).setActive(true);
  step();
  const glm::ivec2 eye(kSize.x / 2, kSize.y);
  int seen = 0;
  for (ObjectId id : engine.labelled()) {
    const World& w = engine.world();
    const GameObject& o = *w.get(id);
    if (!w.activeInScene(id) || o.text->screen || o.text->text.empty() ||
        (o.renderer && !o.renderer->enabled))
      continue;
    for (const float offset : {-kEyeOffset, kEyeOffset}) {
      const render::CameraMatrices cam =
          render::cameraMatrices(engine, render::drawnViewport(engine, eye, true), offset);
      const glm::vec4 clip = cam.projection * cam.view * glm::vec4(w.position(id), 1.0f);
      ASSERT_GT(clip.w, 0.0f) << o.name;
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      EXPECT_LT(std::max(std::fabs(ndc.x), std::fabs(ndc.y)), 0.95f) << o.name;
    }
    ++seen;
  }
  EXPECT_GT(seen, 20);
  save("play_headset_panels");
}

} // namespace
} // namespace velora::desktop::testing
