// The game's own menu, play and quitting scenes in the window, driven by the
// mouse and the keyboard as a player drives them.
#include "components.h"
#include "fixture.h"

namespace velora::desktop::testing {
namespace {

class Menus : public DesktopTest {
protected:
  void startGame(const std::string& scene) { startOwn(scene); }
  Engine& engine() { return game->engine(); }
};

TEST_F(Menus, TheMouseChoosesPlaysPausesResumesAndQuits) {
  startGame("menu");
  EXPECT_FALSE(SDL_IsScreenSaverEnabled()); // the menu keeps the screen awake
  click("remotepointer");
  EXPECT_EQ(engine().find("remotepointer").color(), Color(1, 0, 0, 1));
  EXPECT_EQ(engine().find("remotetilt").color(), Color(1, 1, 1, 1));

  click("playbutton");
  EXPECT_EQ(engine().sceneName(), "Game");
  tap(SDL_SCANCODE_SPACE); // the remote button opens the start gate
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(engine().find("pauseoverlay").activeSelf());
  EXPECT_EQ(engine().settings().timeScale, 0.0f);
  save("menus_paused");
  click("resumebutton");
  EXPECT_FALSE(engine().find("pauseoverlay").activeSelf());
  EXPECT_EQ(engine().settings().timeScale, 1.0f);
  EXPECT_FALSE(engine().settings().audioPaused);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  push(background);
  step();
  EXPECT_TRUE(engine().find("pauseoverlay").activeSelf());
  EXPECT_TRUE(engine().settings().audioPaused);
  click("resumebutton");

  tap(SDL_SCANCODE_ESCAPE);
  click("pausemenubutton");
  step();
  EXPECT_EQ(engine().sceneName(), "menu");
  EXPECT_FALSE(engine().settings().audioPaused);
  EXPECT_FALSE(game->quitRequested());
  click("quitbutton");
  step(3);
  EXPECT_EQ(engine().sceneName(), "onlyquit");
  EXPECT_TRUE(game->quitRequested());
}

TEST_F(Menus, EscapeLeavesTheControlsScreen) {
  startGame("controls");
  tap(SDL_SCANCODE_ESCAPE, 6); // a key press of a tenth of a second
  EXPECT_EQ(engine().sceneName(), "menu");
  EXPECT_FALSE(game->quitRequested()); // Escape still held on arrival does not quit
}

} // namespace
} // namespace velora::desktop::testing
