// The options screen in the desktop game: worked by mouse, touch, keyboard and
// controller; a binding taken from the next key, then doing its job; every
// change written to desktop.ini at once and there at the next start; full
// screen following its option, and F1 showing the keys in force.
#include <filesystem>
#include <fstream>

#include "client/help.h"
#include "fixture.h"

namespace velora::desktop::testing {
namespace {

namespace fs = std::filesystem;

class Options : public DesktopTest {
protected:
  // One a test: ctest runs them at the same time.
  fs::path dir = fs::path(VELORA_DESKTOP_TEST_OUT) /
                 (std::string("options-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  GameOptions go;

  void SetUp() override {
    DesktopTest::SetUp();
    fs::remove_all(dir);
    registerGameComponents(registry);
    scenes->loadGameAssets(VELORA_ASSETS_DIR);
    go.memoryStore = true;
    go.audio = false;
    go.settingsFile = (dir / kPlayerSettingsFile).string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A start of the game, as the program makes one: the settings file read first.
  void startGame(const std::string& scene = "options") {
    game.reset();
    std::vector<std::string> problems;
    go.settings = readPlayerSettings(go.settingsFile, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
    game->loadScene(scene);
    step(3); // the scene, the panel copied in, its buttons started
  }
  const PlayerOptions& options() { return game->client().options(); }
  PlayerOptions kept() {
    std::vector<std::string> problems;
    return readPlayerSettings(go.settingsFile, problems).options;
  }
  std::string text(const std::string& name) { return game->engine().find(name).text(); }
  std::string focused() {
    const GameObject* o = game->engine().world().get(game->client().focus().focus());
    return game->client().focus().shown() && o ? o->name : "";
  }
  void touch(const std::string& name) {
    const glm::ivec2 at = onScreen(name);
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.x = static_cast<float>(at.x) / static_cast<float>(kSize.x);
      e.tfinger.y = static_cast<float>(at.y) / static_cast<float>(kSize.y);
      push(e);
      step();
    }
  }
  bool held(Key k) { return game->engine().input().key(k); }
};

TEST_F(Options, EveryInputChangesThemAndEachChangeIsKeptForTheNextStart) {
  startGame("menu");
  click("optionsbutton");
  step(3);
  ASSERT_EQ(game->engine().sceneName(), "options");
  save("options_screen");

  click("musicdown"); // the mouse
  EXPECT_EQ(options().musicVolume, 90);
  EXPECT_EQ(text("musicvalue"), "90%");
  EXPECT_EQ(kept().musicVolume, 90); // written at once, not at the quit

  tap(SDL_SCANCODE_DOWN); // the keyboard: the first arrow shows the first row's button
  EXPECT_EQ(focused(), "musicdown");
  tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focused(), "effectsdown");
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(options().effectsVolume, 90);

  padPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN); // a controller
  padPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "reducemotionbutton");
  padPress(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(options().reduceMotion);

  touch("frametimesbutton"); // a touch
  EXPECT_TRUE(options().frameTimes);

  padPress(SDL_CONTROLLER_BUTTON_B); // back, as a remote's Back is
  step();
  EXPECT_EQ(game->engine().sceneName(), "menu");
  game->shutdown();

  startGame();
  const PlayerOptions& o = options();
  EXPECT_EQ(o.musicVolume, 90);
  EXPECT_EQ(o.effectsVolume, 90);
  EXPECT_TRUE(o.reduceMotion);
  EXPECT_TRUE(o.frameTimes);
  EXPECT_EQ(text("reducemotionvalue"), "ON");
}

TEST_F(Options, ABindingTakesTheNextKeyAndThenDoesItsJob) {
  startGame();
  click("keyleftbutton");
  EXPECT_EQ(text("keyleftvalue"), "PRESS A KEY");
  tap(SDL_SCANCODE_F2); // no key the game knows: still asked
  EXPECT_EQ(text("keyleftvalue"), "PRESS A KEY");
  tap(SDL_SCANCODE_J);
  EXPECT_EQ(options().keys[0], "J");
  EXPECT_EQ(text("keyleftvalue"), "J");
  EXPECT_EQ(kept().keys[0], "J");

  key(SDL_SCANCODE_J, true);
  step();
  EXPECT_TRUE(held(Key::LeftArrow));
  key(SDL_SCANCODE_J, false);
  key(SDL_SCANCODE_LEFT, true); // the arrow no longer steers (it still moves the highlight)
  step();
  EXPECT_FALSE(held(Key::LeftArrow));
  key(SDL_SCANCODE_LEFT, false);
  step();

  // A key already bound changes places with the one it replaces.
  click("keyrightbutton");
  tap(SDL_SCANCODE_J);
  EXPECT_EQ(options().keys[0], "RIGHT");
  EXPECT_EQ(options().keys[1], "J");
  // The Escape key calls a question off (and goes nowhere).
  click("keyremotebutton");
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(text("keyremotevalue"), "SPACE");
  EXPECT_EQ(game->engine().sceneName(), "options");
  // The Escape binding itself takes Escape's key like any other; a remote's
  // Back stays Escape.
  click("keyescapebutton");
  tap(SDL_SCANCODE_Q);
  EXPECT_EQ(options().keys[3], "Q");
  for (const auto& [code, escape] : {std::pair{SDL_SCANCODE_ESCAPE, false}, std::pair{SDL_SCANCODE_Q, true},
                                     std::pair{SDL_SCANCODE_AC_BACK, true}}) {
    key(code, true);
    step();
    EXPECT_EQ(held(Key::Escape), escape) << SDL_GetScancodeName(code);
    key(code, false);
    step();
  }
  step();
  EXPECT_EQ(game->engine().sceneName(), "menu");

  // F1 shows the keys in force.
  const std::string help = client::helpText(true, options(), "");
  EXPECT_NE(help.find("Q or pad B: pause / back"), std::string::npos) << help;
  EXPECT_NE(help.find("RIGHT / J or D-pad: steer"), std::string::npos) << help;
}

TEST_F(Options, FullScreenFollowsItsOptionAndF11TurnsBoth) {
  startGame();
  EXPECT_EQ(text("fullscreenvalue"), "OFF");
  click("fullscreenbutton");
  EXPECT_TRUE(options().fullscreen);
  EXPECT_TRUE(window.fullscreen());
  tap(SDL_SCANCODE_F11);
  EXPECT_FALSE(options().fullscreen);
  EXPECT_FALSE(window.fullscreen());
  EXPECT_EQ(text("fullscreenvalue"), "OFF");
  EXPECT_FALSE(kept().fullscreen);
}

// The settings' folder taken by a file: the change cannot be written, the game
// goes on, and the change reaches desktop.ini once the folder can be made,
// whether a few seconds later or at the quit.
TEST_F(Options, AChangeThatCouldNotBeWrittenIsWrittenOnceItCanBe) {
  for (const bool quitFirst : {false, true}) {
    SCOPED_TRACE(quitFirst ? "kept at the quit" : "kept a few seconds later");
    fs::remove_all(dir);
    startGame();
    fs::remove_all(dir);
    { std::ofstream{dir} << "not a folder"; }
    click("musicdown");
    EXPECT_EQ(options().musicVolume, 90);
    step(60);
    fs::remove(dir);
    if (quitFirst)
      game->shutdown();
    else
      step(6 * 60);
    EXPECT_EQ(kept().musicVolume, 90);
    game->shutdown();
  }
}

} // namespace
} // namespace velora::desktop::testing
