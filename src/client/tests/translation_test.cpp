// One table of player actions, each as SDL reports it to the desktop and as
// the page reports it to the browser, through each front-end's translation
// into the one input map: both must give the same input state, the same
// navigation and the same input in use, and the state the row expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/input_map.h"
#include "desktop/sdl_input.h"
#include "web/html5_input.h"

namespace velora::client {
namespace {

// The window (page) is 400 x 300 in its own units and 800 x 600 pixels.
const glm::vec2 kWindow(400, 300);
// Two pixels to a unit on both axes. The expected positions below also count y from the bottom, so
// the window point (100, 50) becomes (100 * 2, 600 - 50 * 2) = (200, 500).
const glm::ivec2 kPixels(800, 600);

// The event carries its scancode but no key symbol, so the rows name keys by where they sit on the
// keyboard, as the page's code strings do.
SDL_Event key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// Takes x and y in window units from the top left, the same numbers the page's side of a row is
// given.
SDL_Event mouseButton(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Position and travel are set apart from each other: x and y place the pointer, while dx feeds the
// mouse axis and the turning of the head.
SDL_Event mouseMove(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL gives a finger's place as a fraction of the window, so window units are divided here: (160,
// 120) becomes (0.4, 0.4). The type chooses between down and up, and the finger id is the one
// Page::touch uses.
SDL_Event finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 3;
  e.tfinger.x = x / kWindow.x;
  e.tfinger.y = y / kWindow.y;
  return e;
}

SDL_Event pad(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

// The value is SDL's signed 16-bit axis reading: 32767 is pushed fully right, which the page
// reports as 1.0.
SDL_Event stick(Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = value;
  return e;
}

// The readings are in metres per second squared, so one g is 9.80665.
SDL_Event accelerometer(float x, float y, float z) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERSENSORUPDATE;
  e.csensor.sensor = SDL_SENSOR_ACCEL;
  e.csensor.data[0] = x;
  e.csensor.data[1] = y;
  e.csensor.data[2] = z;
  return e;
}

// A snapshot of one controller in the browser's standard layout of 17 buttons and four axes. The
// numbers are indices into that layout and must lie in 0 to 16, as they are written into the
// vector unchecked: 0 is A, 1 is B, 9 is Start and 15 is D-pad right. axis0 is the left stick's x.
web::PadSnapshot padHolding(std::initializer_list<int> buttons, float axis0 = 0.0f) {
  web::PadSnapshot s;
  std::vector<bool> held(17, false);
  for (int b : buttons) held[static_cast<std::size_t>(b)] = true;
  s.add(held, {axis0, 0, 0, 0});
  return s;
}

// The page's side of a row: its records, in order, as events.
struct Page {
  std::vector<InputEvent> events;
  // The snapshot that the next call of pad compares with. It starts empty, so a button held in the
  // first snapshot comes out as a press.
  web::PadSnapshot pads;
  Page& key(const char* code, bool down) {
    events.push_back(web::translate(web::KeyRecord{code, down}));
    return *this;
  }
  Page& mouse(web::MouseRecord::Type type, int button, double x, double y, double dx = 0, double dy = 0) {
    events.push_back(web::translate(web::MouseRecord{type, button, x, y, dx, dy}));
    return *this;
  }
  // The finger's id is 3, as in finger() above.
  Page& touch(web::TouchRecord::Type type, double x, double y) {
    events.push_back(web::translate(web::TouchRecord{type, 3, x, y}));
    return *this;
  }
  // The page has no button events, only the state at each look, so events are made from the
  // difference between two snapshots. The new one is stored only after the comparison; stored
  // before, it would be compared with itself and give no events.
  Page& pad(const web::PadSnapshot& now) {
    for (const InputEvent& e : web::padChanges(pads, now)) events.push_back(e);
    pads = now;
    return *this;
  }
  // The translation may give nothing for a reading, and then no event is added. The last argument
  // is the screen's angle, here unturned.
  Page& motion(double x, double y, double z) {
    if (auto e = web::translate(web::MotionRecord{x, y, z, 0})) events.push_back(*e);
    return *this;
  }
};

using Down = web::MouseRecord::Type;
using Touch = web::TouchRecord::Type;

// One player action from both sides. The expectations are run on the desktop's state alone,
// because expectSame has by then compared it with the page's. The two members with defaults let a
// row leave out the input kind and the following frame.
struct Row {
  std::string what;
  std::vector<SDL_Event> sdl;
  Page page;
  std::function<void(const InputState&)> expect;
  InputKind inUse = InputKind::KeyboardMouse;
  std::function<void(const InputState&)> expectNext = [](const InputState&) {}; // of the frame after
};

// What one front-end's events lead to. The navigation has one entry for each event, empty where
// the event means nothing to the navigator, so its length is also the number of events.
struct Fed {
  InputState state, next; // the frame the events come before, and the one after
  std::vector<std::optional<NavAction>> navigation;
  InputKind inUse;
};

// Runs the events through a fresh map, so nothing held in one row reaches another. The sizes are
// set first because pointer and finger positions are scaled by them. No event comes between the
// two updates: the second shows what lasts, such as a held key, and what goes, such as a click
// already let go.
Fed feed(const std::vector<InputEvent>& events) {
  InputMap map;
  map.setSizes(kWindow, kPixels);
  Fed out;
  for (const InputEvent& e : events) {
    out.navigation.push_back(navigationOf(e));
    map.handle(e);
  }
  map.update(out.state, 1.0f / 60.0f);
  map.update(out.next, 1.0f / 60.0f);
  out.inUse = map.inUse();
  return out;
}

// Sensor values get a tolerance since each front-end computes them from different units. The touch
// counts are asserted because the loop indexes both lists; a mismatch leaves this function only,
// and the caller goes on with its other checks.
void expectSame(const InputState& a, const InputState& b) {
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.remote, b.remote);
  EXPECT_EQ(a.pointer, b.pointer);
  EXPECT_EQ(a.pointerHeld, b.pointerHeld);
  EXPECT_FLOAT_EQ(a.mouseX, b.mouseX);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.accel[i], b.accel[i], 1e-4f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a.gyro[i], b.gyro[i], 1e-6f);
  ASSERT_EQ(a.touches.size(), b.touches.size());
  for (std::size_t i = 0; i < a.touches.size(); ++i) {
    EXPECT_EQ(a.touches[i].position, b.touches[i].position);
    EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
  }
  EXPECT_EQ(a.screen, b.screen);
}

bool held(const InputState& s, Key k) { return s.keys[static_cast<std::size_t>(k)]; }

TEST(Translation, BothFrontEndsGiveTheSameInput) {
  const Row rows[] = {
      {"an arrow key",
       {key(SDL_SCANCODE_LEFT, true)},
       Page().key("ArrowLeft", true),
       [](const InputState& s) { EXPECT_TRUE(held(s, Key::LeftArrow)); }},
      {"an arrow let go",
       {key(SDL_SCANCODE_UP, true), key(SDL_SCANCODE_UP, false)},
       Page().key("ArrowUp", true).key("ArrowUp", false),
       [](const InputState& s) { EXPECT_TRUE(held(s, Key::UpArrow)); }, // it went down in this frame
       InputKind::KeyboardMouse,
       [](const InputState& s) { EXPECT_FALSE(held(s, Key::UpArrow)); }},
      {"Escape",
       {key(SDL_SCANCODE_ESCAPE, true)},
       Page().key("Escape", true),
       [](const InputState& s) { EXPECT_TRUE(held(s, Key::Escape)); }},
      {"Space is the remote button",
       {key(SDL_SCANCODE_SPACE, true)},
       Page().key("Space", true),
       [](const InputState& s) { EXPECT_TRUE(s.remote); }},
      {"Enter goes to the navigator only",
       {key(SDL_SCANCODE_RETURN, true)},
       Page().key("Enter", true),
       [](const InputState& s) { EXPECT_FALSE(s.remote); }},
      {"D tilts",
       {key(SDL_SCANCODE_D, true)},
       Page().key("KeyD", true),
       [](const InputState& s) { EXPECT_GT(s.accel.x, 0.0f); }},
      {"the mouse moves",
       {mouseMove(100, 50, 25, 0)},
       Page().mouse(Down::Move, 0, 100, 50, 25, 0),
       [](const InputState& s) {
         EXPECT_EQ(s.pointer, glm::vec2(200, 500));
         // Travel of 25 units gives 2.5 on the mouse axis, a tenth for each unit.
         EXPECT_FLOAT_EQ(s.mouseX, 2.5f);
       }},
      {"a click held",
       {mouseButton(SDL_BUTTON_LEFT, true, 10, 20)},
       Page().mouse(Down::Down, 0, 10, 20),
       [](const InputState& s) {
         EXPECT_TRUE(s.pointerHeld);
         // (10, 20) in the window is (10 * 2, 600 - 20 * 2) in pixels.
         EXPECT_EQ(s.pointer, glm::vec2(20, 560));
       }},
      {"a click shorter than a frame still presses",
       {mouseButton(SDL_BUTTON_LEFT, true, 10, 20), mouseButton(SDL_BUTTON_LEFT, false, 10, 20)},
       Page().mouse(Down::Down, 0, 10, 20).mouse(Down::Up, 0, 10, 20),
       [](const InputState& s) { EXPECT_TRUE(s.pointerHeld); }},
      {"a right drag turns the emulated head",
       {mouseButton(SDL_BUTTON_RIGHT, true, 0, 0), mouseMove(40, 0, 40, 0)},
       Page().mouse(Down::Down, 2, 0, 0).mouse(Down::Move, 2, 40, 0, 40, 0),
       [](const InputState& s) {
         // A drag of 40 units to the right makes an Euler angle of 10 about y, a quarter for each
         // unit. attitudeShowing turns that view into the attitude the gyroscope reports for it.
         const Quat want = attitudeShowing(eulerToQuat(Vec3(0, 10, 0)));
         for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.gyro[i], want[i], 1e-6f);
       }},
      {"a finger is a touch and the pointer",
       {finger(SDL_FINGERDOWN, 160, 120)},
       Page().touch(Touch::Start, 160, 120),
       [](const InputState& s) {
         // Stops here when there is no touch, as the next lines read the first one.
         ASSERT_EQ(s.touches.size(), 1u);
         EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
         EXPECT_EQ(s.touches[0].position, glm::vec2(320, 360));
         EXPECT_TRUE(s.pointerHeld);
       },
       InputKind::Touch},
      {"a finger lifted",
       {finger(SDL_FINGERDOWN, 160, 120), finger(SDL_FINGERUP, 170, 120)},
       Page().touch(Touch::Start, 160, 120).touch(Touch::Cancel, 170, 120),
       [](const InputState& s) {
         // The pointer is where the finger lifted, 170 * 2 = 340, and not where it went down at
         // 320. The page's side ends with Cancel, so a cancelled touch must count as a lifted one.
         EXPECT_EQ(s.pointer, glm::vec2(340, 360));
         EXPECT_TRUE(s.pointerHeld); // it went down in this frame
       },
       InputKind::Touch,
       [](const InputState& s) { EXPECT_FALSE(s.pointerHeld); }},
      {"the D-pad is the arrows",
       {pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
       Page().pad(padHolding({15})),
       [](const InputState& s) { EXPECT_TRUE(held(s, Key::RightArrow)); },
       InputKind::Controller},
      {"B is Escape",
       {pad(SDL_CONTROLLER_BUTTON_B, true)},
       Page().pad(padHolding({1})),
       [](const InputState& s) { EXPECT_TRUE(held(s, Key::Escape)); },
       InputKind::Controller},
      {"Start is Escape",
       {pad(SDL_CONTROLLER_BUTTON_START, true)},
       Page().pad(padHolding({9})),
       [](const InputState& s) { EXPECT_TRUE(held(s, Key::Escape)); },
       InputKind::Controller},
      {"A goes to the navigator only",
       {pad(SDL_CONTROLLER_BUTTON_A, true)},
       Page().pad(padHolding({0})),
       [](const InputState& s) { EXPECT_FALSE(s.remote); },
       InputKind::Controller},
      {"another button marks the controller in use",
       {pad(SDL_CONTROLLER_BUTTON_X, true)},
       Page().pad(padHolding({2})),
       [](const InputState&) {},
       InputKind::Controller},
      {"the left stick tilts",
       {stick(32767)},
       Page().pad(padHolding({}, 1.0f)),
       [](const InputState& s) { EXPECT_FLOAT_EQ(s.accel.x, 1.0f); },
       InputKind::Controller},
      {"the stick back in its dead zone",
       {stick(32767), stick(3000)},
       Page().pad(padHolding({}, 1.0f)).pad(padHolding({}, 0.09f)),
       [](const InputState& s) { EXPECT_FLOAT_EQ(s.accel.x, 0.0f); },
       InputKind::Controller},
      {"an accelerometer lying face up",
       {accelerometer(0, 0, -9.80665f)},
       Page().motion(0, 0, 9.80665),
       [](const InputState& s) { EXPECT_NEAR(s.accel.z, -1.0f, 1e-5f); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<InputEvent> desktop;
    // Events that the desktop's translation gives nothing for are left out, so the two sides need
    // equal numbers of translated events, not of raw ones.
    for (const SDL_Event& e : row.sdl)
      if (auto event = desktop::translate(e, kWindow)) desktop.push_back(*event);
    const Fed a = feed(desktop), b = feed(row.page.events);
    expectSame(a.state, b.state);
    expectSame(a.next, b.next);
    // Asserted, not just expected: the loop below indexes both lists by the same number.
    ASSERT_EQ(a.navigation.size(), b.navigation.size());
    for (std::size_t i = 0; i < a.navigation.size(); ++i) {
      // Both sides must agree on whether an event navigates at all before its fields can be
      // compared; two empty entries count as equal and are passed over.
      ASSERT_EQ(a.navigation[i].has_value(), b.navigation[i].has_value());
      if (!a.navigation[i]) continue;
      EXPECT_EQ(a.navigation[i]->kind, b.navigation[i]->kind);
      EXPECT_EQ(a.navigation[i]->direction, b.navigation[i]->direction);
      EXPECT_EQ(a.navigation[i]->by, b.navigation[i]->by);
      EXPECT_EQ(a.navigation[i]->down, b.navigation[i]->down);
    }
    // Each side is checked against the row itself, since two sides that agree could still both be
    // wrong.
    EXPECT_EQ(a.inUse, row.inUse);
    EXPECT_EQ(b.inUse, row.inUse);
    row.expect(a.state);
    row.expectNext(a.next);
  }
}

// Every key a binding may name, as SDL and the page report it, has that name,
// and bound to steering it steers (and nothing else does).
TEST(Translation, EveryBindableKeyHasItsNameOnBothFrontEnds) {
  // The order matters: entry i is checked against bindableKeys()[i]. It runs through the arrows
  // and the other named keys, then A to Z, then 0 to 9, which makes 8 + 26 + 10 = 44 keys.
  std::vector<std::pair<SDL_Scancode, std::string>> keys = {
      {SDL_SCANCODE_LEFT, "ArrowLeft"}, {SDL_SCANCODE_RIGHT, "ArrowRight"},   {SDL_SCANCODE_UP, "ArrowUp"},
      {SDL_SCANCODE_DOWN, "ArrowDown"}, {SDL_SCANCODE_SPACE, "Space"},        {SDL_SCANCODE_ESCAPE, "Escape"},
      {SDL_SCANCODE_TAB, "Tab"},        {SDL_SCANCODE_BACKSPACE, "Backspace"}};
  for (int i = 0; i < 26; ++i)
    keys.emplace_back(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), std::string("Key") + char('A' + i));
  // SDL's scancodes run from 1 to 9 with 0 after them, so 0 cannot be counted from in a loop and
  // is added by itself, ahead of the others. In the loop, i = 1 gives SDL_SCANCODE_1 + 0.
  keys.emplace_back(SDL_SCANCODE_0, "Digit0");
  for (int i = 1; i <= 9; ++i)
    keys.emplace_back(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1), "Digit" + std::to_string(i));
  // A key added to the bindable ones without a row here stops the test, and the loop never reads
  // past the end of either list.
  ASSERT_EQ(keys.size(), bindableKeys().size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string_view name = bindableKeys()[i];
    const auto desktop = desktop::translate(key(keys[i].first, true), kWindow);
    ASSERT_TRUE(desktop) << name;
    const KeyCode code = std::get<KeyEvent>(*desktop).key;
    EXPECT_EQ(keyName(code), name);
    // The page's code string must lead to the same KeyCode as SDL's scancode, so a binding saved
    // by name means the same key on both.
    EXPECT_EQ(std::get<KeyEvent>(web::translate(web::KeyRecord{keys[i].second, true})).key, code) << name;
    EXPECT_EQ(keyNamed(name), code);

    // A new map and new options for each key keep the binding of the one before from steering too.
    InputMap map;
    PlayerOptions o;
    bindKey(o, KeyAction::SteerRight, std::string(name));
    map.bind(o.keys);
    map.handle(*desktop);
    InputState s;
    map.update(s, 1.0f / 60.0f);
    EXPECT_TRUE(held(s, Key::RightArrow)) << name;
    // Binding a key also takes it away from its usual action: Left Arrow bound to steering right
    // must no longer steer left, nor Escape or Space do what they do unbound.
    EXPECT_FALSE(held(s, Key::LeftArrow) || held(s, Key::Escape) || s.remote) << name;
  }
  // Keys that cannot be bound have an empty name.
  EXPECT_EQ(keyName(KeyCode::Enter), "");
  EXPECT_EQ(keyName(KeyCode::F1), "");
}

// What only one platform reports, or reports its own way.
TEST(Translation, TouchesMadeUpAsMouseAreLeftToTheFinger) {
  // SDL can make mouse events out of touches and marks them with this mouse id. The finger's own
  // event already arrives as a touch, so translating the copy as well would count one finger
  // twice.
  SDL_Event e = mouseButton(SDL_BUTTON_LEFT, true, 5, 5);
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(desktop::translate(e, kWindow));
  e = mouseMove(5, 5, 1, 1);
  e.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(desktop::translate(e, kWindow));
}

TEST(Translation, SensorsAndKeysThePageReportsItsOwnWay) {
  // A motion reading the device lacks is no reading.
  EXPECT_FALSE(web::translate(web::MotionRecord{std::nan(""), 0, 9.8, 0}));
  // Landscape (the screen turned 90 degrees): the device's x is the screen's y.
  const auto turned = web::translate(web::MotionRecord{9.80665, 0, 0, 90});
  ASSERT_TRUE(turned);
  // The pull is in g: 9.80665 along the device's x becomes 1 in size, and the quarter turn of the
  // screen moves it to -y.
  const Vec3 pull = std::get<AccelerationEvent>(*turned).pull;
  EXPECT_NEAR(pull.x, 0.0f, 1e-6f);
  EXPECT_NEAR(pull.y, -1.0f, 1e-6f);
  // Upright, facing the horizon: beta 90 about the device's x.
  const Quat upright = std::get<AttitudeEvent>(web::translate(web::OrientationRecord{0, 90, 0, 0})).attitude;
  // A turn of 90 degrees has a half angle of 45, and both its sine (x) and its cosine (w) are the
  // square root of a half.
  EXPECT_NEAR(upright.x, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(upright.w, std::sqrt(0.5f), 1e-6f);
  // The browser keeps reloading and its own full screen; the game keeps its keys.
  EXPECT_FALSE(web::keptFromBrowser(KeyCode::F5));
  EXPECT_FALSE(web::keptFromBrowser(KeyCode::F11));
  // A key the game does not know is left to the browser.
  EXPECT_FALSE(web::keptFromBrowser(KeyCode::Other));
  EXPECT_TRUE(web::keptFromBrowser(KeyCode::Space));
  EXPECT_FALSE(web::keptFromBrowser(KeyCode::R)); // Ctrl+R stays the browser's
  EXPECT_TRUE(web::keptFromBrowser(KeyCode::Enter));
}

} // namespace
} // namespace velora::client
