// SDL events pushed into the game come out as the engine's input state.
#include "fixture.h"

namespace velora::desktop::testing {
namespace {

using InputMapping = DesktopTest;

// Each test pushes SDL events into the queue, runs frames with step(), and reads the engine's
// Input afterwards. An event has no effect until the next step() takes it, so the order of pushes
// and steps decides which frame sees a change. Down and up edges, mouse motion and touch phases
// belong to single frames, while held keys carry over. The later tests cover what interrupts that
// flow: focus loss, a full-screen ad and going to the background.
SDL_Event keyEvent(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  return e;
}

// Every case runs through three frames: pressed, still held with no new event, and let go. A case
// ends released, so the next one, which may map to the same Key, starts clean.
TEST_F(InputMapping, KeysAndPadButtonsHoldGoDownAndGoUp) {
  start("[]");
  struct Case {
    SDL_Event down, up;
    Key key; // Key::Count: the remote button
  };
  auto pad = [](Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
  };
  const Case cases[] = {
      {keyEvent(SDL_SCANCODE_LEFT, true), keyEvent(SDL_SCANCODE_LEFT, false), Key::LeftArrow},
      {keyEvent(SDL_SCANCODE_RIGHT, true), keyEvent(SDL_SCANCODE_RIGHT, false), Key::RightArrow},
      {keyEvent(SDL_SCANCODE_UP, true), keyEvent(SDL_SCANCODE_UP, false), Key::UpArrow},
      {keyEvent(SDL_SCANCODE_DOWN, true), keyEvent(SDL_SCANCODE_DOWN, false), Key::DownArrow},
      {keyEvent(SDL_SCANCODE_ESCAPE, true), keyEvent(SDL_SCANCODE_ESCAPE, false), Key::Escape},
      {pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
       Key::LeftArrow},
      {pad(SDL_CONTROLLER_BUTTON_B, true), pad(SDL_CONTROLLER_BUTTON_B, false), Key::Escape},
      {pad(SDL_CONTROLLER_BUTTON_A, true), pad(SDL_CONTROLLER_BUTTON_A, false), Key::Count},
      {keyEvent(SDL_SCANCODE_SPACE, true), keyEvent(SDL_SCANCODE_SPACE, false), Key::Count},
  };
  const Input& in = game->engine().input();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    // Key::Count is no real key here, so these three helpers turn to the remote button's state
    // instead of looking it up.
    auto held = [&] { return c.key == Key::Count ? in.remote() : in.key(c.key); };
    auto down = [&] { return c.key == Key::Count ? in.remoteDown() : in.keyDown(c.key); };
    auto up = [&] { return c.key == Key::Count ? in.remoteUp() : in.keyUp(c.key); };
    push(c.down);
    step();
    EXPECT_TRUE(held() && down());
    // With no event in this frame the button must stay held while its down edge is gone.
    step();
    EXPECT_TRUE(held() && !down());
    push(c.up);
    step();
    EXPECT_TRUE(!held() && up());
  }
}

TEST_F(InputMapping, MouseGivesPointerPixelsFromTheBottomLeftAndTheMouseXAxis) {
  start("[]");
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 40;
  m.motion.y = 30;
  // The axis comes from this relative motion, not from the position: 25 pixels give 2.5, a tenth
  // for each pixel.
  m.motion.xrel = 25;
  push(m);
  mouseButton(true, {40, 30});
  step();
  const Input& in = game->engine().input();
  // SDL counts y from the top and the engine from the bottom: in the 240-pixel window, y 30
  // becomes 210.
  EXPECT_EQ(in.pointer(), glm::vec2(40, kSize.y - 30));
  EXPECT_TRUE(in.pointerDown());
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.5f);
  EXPECT_EQ(in.screenWidth(), kSize.x);
  EXPECT_EQ(in.screenHeight(), kSize.y);
  step();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.0f); // motion counts in the frame it happened
  mouseButton(false, {40, 30});
  step();
  EXPECT_TRUE(in.pointerUp());
}

TEST_F(InputMapping, FingersBecomeTouchesWithTheirPhases) {
  start("[]");
  auto finger = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  const Input& in = game->engine().input();
  // The rows are one finger's life in order, a frame each, so they cannot be rearranged. A row
  // without an event checks what a quiet frame does: a resting finger turns Stationary, and an
  // ended touch, still listed in the frame of its release, is gone in the next.
  struct Case {
    std::optional<SDL_Event> event;
    std::optional<TouchPhase> phase; // nullopt: no touch
  } cases[] = {
      {finger(SDL_FINGERDOWN, 0.5f, 0.25f), TouchPhase::Began},
      {std::nullopt, TouchPhase::Stationary},
      {finger(SDL_FINGERMOTION, 0.75f, 0.25f), TouchPhase::Moved},
      {finger(SDL_FINGERUP, 0.75f, 0.25f), TouchPhase::Ended},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    if (c.event) push(*c.event);
    step();
    if (!c.phase) {
      EXPECT_TRUE(in.touches().empty());
      continue;
    }
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, *c.phase);
  }
  push(finger(SDL_FINGERDOWN, 0.5f, 0.25f));
  step();
  // SDL gives finger positions as fractions from the top-left. In the 320x240 window, 0.5 across
  // is 160, and 0.25 down is 0.75 up, which is 180.
  EXPECT_EQ(in.touches()[0].position, glm::vec2(160, 180));
}

TEST_F(InputMapping, KeysAndStickTiltTheEmulatedAccelerometer) {
  start("[]");
  const Input& in = game->engine().input();
  key(SDL_SCANCODE_D, true);
  // Sixty steps of 1/60 s make one second of holding, by which time the tilt must have reached its
  // full value.
  step(60);
  EXPECT_FLOAT_EQ(in.acceleration().x, 1.0f);
  key(SDL_SCANCODE_D, false);
  // D's release and A's press are taken in the same frame, and the tilt then has a second to go
  // from one end to the other.
  key(SDL_SCANCODE_A, true);
  step(60);
  EXPECT_FLOAT_EQ(in.acceleration().x, -1.0f);
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // About half of the axis's largest value, 32767; the quotient is slightly over 0.5, hence the
  // tolerance below.
  stick.caxis.value = 16384;
  push(stick);
  step();
  // A is still down at this point and alone would hold the tilt at -1.
  EXPECT_NEAR(in.acceleration().x, 0.5f, 1e-3f); // the stick wins over the keys
}

TEST_F(InputMapping, FocusLossAndRegainAreApplicationPauses) {
  start(R"([{"name": "p", "components": [{"type": "probe"}]}])");
  key(SDL_SCANCODE_LEFT, true);
  step();
  // Losing and regaining the focus each deliver one onAppPause, so the probe counts two.
  for (Uint8 ev : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    push(e);
    step();
  }
  EXPECT_EQ(counts.pauses, 2);
  // No key-up was pushed for Left, so the focus change itself must have released it.
  EXPECT_FALSE(game->engine().input().key(Key::LeftArrow)); // nothing stays held across a focus loss
}

// However the ad comes up (a placement shows it in a frame, or F6), what the
// game held is let go then, and nothing held meanwhile reaches the game.
TEST_F(InputMapping, AFullScreenAdTakesTheInputFromTheFrameItShows) {
  start("[]");
  client::SimulatedAds& ads = game->ads();
  ads.loadInterstitial("unit");
  // Loading takes game time, so frames are run until the ad is ready, for ten seconds at most.
  for (int i = 0; i < 600 && !ads.interstitialReady(); ++i) step();
  const Input& in = game->engine().input();
  key(SDL_SCANCODE_LEFT, true);
  step();
  ASSERT_TRUE(in.key(Key::LeftArrow));
  ads.showInterstitial(); // as a placement does, in the game's frame
  // Taken once the ad is up, so the next two steps must leave the count where it is.
  const std::uint64_t frames = game->engine().frameCount();
  step();
  key(SDL_SCANCODE_LEFT, false); // the ad's
  key(SDL_SCANCODE_RIGHT, true);
  step();
  EXPECT_EQ(game->engine().frameCount(), frames) << "the game runs no frame under the ad";
  // The step that takes Escape closes the ad and also runs one game frame, hence frames + 1 below.
  key(SDL_SCANCODE_ESCAPE, true); // closes it
  step();
  EXPECT_FALSE(ads.fullScreen());
  EXPECT_EQ(game->engine().frameCount(), frames + 1);
  EXPECT_FALSE(in.key(Key::LeftArrow)) << "no key stays stuck after the ad";
  // Right and Escape were never let go, yet the game must not see them, since both were pressed
  // while the ad was up.
  EXPECT_FALSE(in.key(Key::RightArrow));
  EXPECT_FALSE(in.key(Key::Escape));
}

// Where SDL runs on a phone, going to the background is the application
// pause, and the store is saved: the system may end the game there.
TEST_F(InputMapping, GoingToTheBackgroundPausesAndSaves) {
  start(R"([{"name": "p", "components": [{"type": "probe"}]}])");
  game->engine().prefs().set("coinsA", 12);
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  push(e);
  step();
  EXPECT_EQ(counts.pauses, 1);
  // The test asks for no save itself; the value is looked up in the store after the one step that
  // took the background event.
  EXPECT_EQ(game->engine().prefs().stored("coinsA"), 12.0f);
}

} // namespace
} // namespace velora::desktop::testing
