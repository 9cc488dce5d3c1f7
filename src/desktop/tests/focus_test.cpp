// The game's own scenes by keyboard and controller: the arrows move a
// highlight between the 3D buttons, Enter and pad A press the highlighted one,
// and with no highlight they are the remote button.
#include "components.h"
#include "fixture.h"
#include "state/fields.h"

namespace velora::desktop::testing {
namespace {

class Focus : public DesktopTest {
protected:
  void startGame(const std::string& scene) { startOwn(scene); }
  Engine& engine() { return game->engine(); }
  std::string focused() {
    const GameObject* o = engine().world().get(game->client().focus().focus());
    return game->client().focus().shown() && o ? o->name : "";
  }
  // A key goes down or up, and a frame takes it.
  void key(SDL_Scancode code, bool down) {
    DesktopTest::key(code, down);
    step();
  }
  void tap(SDL_Scancode code) {
    key(code, true);
    key(code, false);
  }
};

TEST_F(Focus, ArrowsMoveTheHighlightAndEnterPressesIt) {
  startGame("menu");
  EXPECT_EQ(focused(), "");
  const std::vector<unsigned char> before = pixels();
  tap(SDL_SCANCODE_DOWN); // the first arrow shows the scene's first button
  EXPECT_EQ(focused(), "playbutton");
  EXPECT_NE(pixels(), before);
  // Directions on the menu's grid of buttons.
  // The next button in the row or column, else the nearest one that way.
  const std::pair<SDL_Scancode, const char*> walk[] = {
      {SDL_SCANCODE_DOWN, "hangarbutton"},   {SDL_SCANCODE_RIGHT, "controlsbutton"},
      {SDL_SCANCODE_RIGHT, "remotepointer"}, {SDL_SCANCODE_LEFT, "remotetilt"},
      {SDL_SCANCODE_LEFT, "tvmode"},         {SDL_SCANCODE_LEFT, "phonemode"},
      {SDL_SCANCODE_LEFT, "phonemode"},      {SDL_SCANCODE_DOWN, "dailybutton"},
      {SDL_SCANCODE_RIGHT, "optionsbutton"}, {SDL_SCANCODE_RIGHT, "quitbutton"},
      {SDL_SCANCODE_LEFT, "optionsbutton"},  {SDL_SCANCODE_LEFT, "dailybutton"},
      {SDL_SCANCODE_UP, "soundbutton"},      {SDL_SCANCODE_UP, "tvmode"},
      {SDL_SCANCODE_UP, "headsetbutton"},    {SDL_SCANCODE_RIGHT, "hangarbutton"},
  };
  for (const auto& [k, name] : walk) {
    tap(k);
    EXPECT_EQ(focused(), name) << SDL_GetScancodeName(k);
  }
  save("focus_menu");
  key(SDL_SCANCODE_RETURN, true);
  key(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(engine().sceneName(), "hangar");
  EXPECT_EQ(focused(), ""); // a new scene starts without a highlight

  // In the hangar Left and Right step the jets and nothing else; Up and Down
  // step the highlight through the buttons in reading order, round at the
  // ends. (Jet 1 is for sale: the buy button takes presses.)
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(engine().state().selectplayer1.playernummain, 1.0f);
  EXPECT_EQ(focused(), "");
  for (const char* name :
       {"rewardvideo", "videoreward", "prev", "next", "hangarback", "shop", "hangarfly", "rewardvideo"}) {
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(focused(), name);
  }
  tap(SDL_SCANCODE_UP);
  tap(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "shop");
  tap(SDL_SCANCODE_LEFT); // back to jet 0, which is free: the buy button goes
  EXPECT_EQ(engine().state().selectplayer1.playernummain, 0.0f);
  EXPECT_NE(focused(), "shop");
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(engine().state().selectplayer1.playernummain, 1.0f) << "the arrow steps a jet only";
  for (int i = 0; i < 8 && focused() != "hangarback"; ++i) tap(SDL_SCANCODE_DOWN);
  pad(SDL_CONTROLLER_BUTTON_A, true);
  pad(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(engine().sceneName(), "menu");
}

// The menu's hint says "Space: play". On the controls screen the remote
// button would also choose a method (each method button takes it, and the
// last wins): Space, and Enter with nothing highlighted, press PLAY there
// instead, and the method chosen stays. A controller's A is still the remote.
TEST_F(Focus, SpacePlaysFromTheControlsScreenAndKeepsTheMethod) {
  for (const SDL_Scancode k : {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN}) {
    startOwn("controls", {{"controls", 3}});
    EXPECT_EQ(engine().state().rollonpress.joycontrol, 3.0f);
    key(k, true);
    key(k, false);
    step();
    EXPECT_EQ(engine().sceneName(), "getready") << k;
    EXPECT_EQ(engine().state().rollonpress.joycontrol, 3.0f) << k;
    EXPECT_EQ(engine().prefs().get("controls"), 3.0f) << k;
    game.reset();
    scenes = std::make_unique<SceneLibrary>(registry);
  }
  startOwn("controls", {{"controls", 3}});
  pad(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(engine().state().rollonpress.joycontrol, 0.0f) << "a TV remote chooses the remote's steering";
}

TEST_F(Focus, PadAIsTheRemoteButtonUntilAButtonIsHighlighted) {
  startGame("menu");
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  EXPECT_EQ(focused(), "hangarbutton");
  // Pressed as highlighted, not as the remote button (which would play).
  pad(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(engine().input().remote());
  pad(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(engine().sceneName(), "hangar");

  engine().loadScene("menu");
  step();
  pad(SDL_CONTROLLER_BUTTON_A, true); // nothing highlighted: the remote button plays
  EXPECT_TRUE(engine().input().remoteDown());
  step();
  EXPECT_EQ(engine().sceneName(), "Game");
  // A highlight shown while A is held does not take its release: that is the
  // remote button's, on which the method buttons under the prompt reload.
  tap(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "startgate");
  pad(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(engine().input().remoteUp());
  step();
  EXPECT_EQ(focused(), "");
  tap(SDL_SCANCODE_UP);
  pad(SDL_CONTROLLER_BUTTON_A, true); // now A presses the gate
  EXPECT_FALSE(engine().input().remote());
  EXPECT_TRUE(engine().state().gameonn.gamerun);
  pad(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(focused(), ""); // nothing is left to highlight during the run
}

TEST_F(Focus, EnterOpensTheGateAndAClickHidesTheHighlight) {
  startGame("Game");
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "startgate");
  mouseButton(true, {5, 5});
  step();
  mouseButton(false, {5, 5});
  step();
  EXPECT_EQ(focused(), "");
  EXPECT_FALSE(engine().state().gameonn.gamerun);
  tap(SDL_SCANCODE_LEFT);
  tap(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "controltouch");
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "controltilt");
  tap(SDL_SCANCODE_RETURN); // selects the method; its release reloads the scene
  step();
  EXPECT_EQ(engine().state().rollonpress.joycontrol, 0.0f);
  EXPECT_EQ(focused(), "");
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(engine().state().gameonn.gamerun);
}

} // namespace
} // namespace velora::desktop::testing
