// The input map on its own: the emulated and the real sensors, the left
// button as a finger, every finger holding the pointer, presses shorter than
// a frame, and letting go of everything.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "client/input_map.h"
#include "web/html5_input.h"

namespace velora::client {
namespace {

InputState frame(InputMap& map) {
  InputState s;
  map.update(s, 1.0f / 60.0f);
  return s;
}

void expectNear(const Quat& a, const Quat& b) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-6f) << i;
}

TEST(InputMap, TheEmulatedHeadStartsLevelAndARealGyroscopeTakesOver) {
  InputMap map;
  // A phone in a headset reports the attitude that shows the view: level at the start.
  expectNear(frame(map).gyro, attitudeShowing(Quat(1, 0, 0, 0)));
  // A controller's gyroscope: its rate integrated per report (250 a second).
  map.handle(TurnRateEvent{{0.0f, 0.0f, 250.0f * 0.01f}});
  expectNear(frame(map).gyro, glm::angleAxis(0.01f, Vec3(0, 0, 1)));
  // An attitude reported whole replaces it.
  const Quat reported = glm::angleAxis(0.5f, Vec3(1, 0, 0));
  map.handle(AttitudeEvent{reported});
  expectNear(frame(map).gyro, reported);
}

TEST(InputMap, WithTouchFromMouseTheLeftButtonIsAFingerToo) {
  InputMap map(InputOptions{true});
  map.setSizes({100, 100}, {100, 100});
  map.handle(MouseButtonEvent{MouseButton::Left, true, {10, 10}});
  InputState s = frame(map);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  map.handle(MouseMoveEvent{{20, 10}, {10, 0}});
  s = frame(map);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(s.touches[0].position, glm::vec2(20, 90));
  EXPECT_EQ(map.inUse(), InputKind::KeyboardMouse);
}

TEST(InputMap, LettingGoOfEverythingLeavesNothingHeld) {
  InputMap map;
  map.handle(KeyEvent{KeyCode::Left, true});
  map.handle(KeyEvent{KeyCode::Space, true});
  map.handle(PadButtonEvent{PadButton::Start, true});
  map.handle(FingerEvent{1, FingerPhase::Down, {5, 5}});
  frame(map);
  map.releaseAll();
  const InputState s = frame(map);
  EXPECT_FALSE(s.keys[static_cast<std::size_t>(Key::LeftArrow)]);
  EXPECT_FALSE(s.keys[static_cast<std::size_t>(Key::Escape)]);
  EXPECT_FALSE(s.remote);
  EXPECT_FALSE(s.pointerHeld);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  // The finger that was the pointer is gone: the next one is.
  map.handle(FingerEvent{2, FingerPhase::Down, {7, 7}});
  EXPECT_TRUE(frame(map).pointerHeld);
}

// Two thumbs on the two halves: the pointer is held while any finger is
// down, where the one down longest is.
TEST(InputMap, EveryFingerHoldsThePointerTheOneDownLongestLeads) {
  InputMap map;
  map.setSizes({100, 100}, {100, 100});
  auto pointer = [&] {
    const InputState s = frame(map);
    return std::make_pair(s.pointerHeld, s.pointer.x);
  };
  map.handle(FingerEvent{7, FingerPhase::Down, {80, 50}});
  map.handle(FingerEvent{3, FingerPhase::Down, {20, 50}});
  EXPECT_EQ(pointer(), std::make_pair(true, 80.0f)) << "the first finger leads";
  map.handle(FingerEvent{3, FingerPhase::Move, {25, 50}});
  EXPECT_EQ(pointer(), std::make_pair(true, 80.0f)) << "another finger moving does not move the pointer";
  map.handle(FingerEvent{7, FingerPhase::Up, {80, 50}});
  EXPECT_EQ(pointer(), std::make_pair(true, 25.0f)) << "the first lifts: the second holds the pointer";
  map.handle(FingerEvent{9, FingerPhase::Down, {60, 50}});
  map.handle(FingerEvent{3, FingerPhase::Up, {30, 50}});
  EXPECT_EQ(pointer(), std::make_pair(true, 60.0f)) << "then the next one down";
  map.handle(FingerEvent{9, FingerPhase::Up, {65, 50}});
  EXPECT_EQ(pointer(), std::make_pair(false, 65.0f)) << "let go where the last one lifts";
  // A finger that went down and up between two frames presses for one.
  map.handle(FingerEvent{4, FingerPhase::Down, {10, 50}});
  map.handle(FingerEvent{4, FingerPhase::Up, {10, 50}});
  EXPECT_EQ(pointer(), std::make_pair(true, 10.0f));
  EXPECT_FALSE(pointer().first);
}

// Keys and buttons pressed and let go between two frames are held in the
// next one and not after, however they come.
TEST(InputMap, APressShorterThanAFrameIsHeldForOne) {
  const auto escape = [](const InputState& s) { return s.keys[static_cast<std::size_t>(Key::Escape)]; };
  const auto left = [](const InputState& s) { return s.keys[static_cast<std::size_t>(Key::LeftArrow)]; };
  const auto remote = [](const InputState& s) { return s.remote; };
  const auto pointer = [](const InputState& s) { return s.pointerHeld; };
  const struct {
    const char* what;
    InputEvent down, up;
    std::function<bool(const InputState&)> seen;
  } cases[] = {
      {"Escape", KeyEvent{KeyCode::Escape, true}, KeyEvent{KeyCode::Escape, false}, escape},
      {"Left Arrow", KeyEvent{KeyCode::Left, true}, KeyEvent{KeyCode::Left, false}, left},
      {"Space", KeyEvent{KeyCode::Space, true}, KeyEvent{KeyCode::Space, false}, remote},
      {"pad B", PadButtonEvent{PadButton::B, true}, PadButtonEvent{PadButton::B, false}, escape},
      {"D-pad left", PadButtonEvent{PadButton::Left, true}, PadButtonEvent{PadButton::Left, false}, left},
      {"mouse button", MouseButtonEvent{MouseButton::Left, true, {}},
       MouseButtonEvent{MouseButton::Left, false, {}}, pointer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputMap map;
    map.handle(c.down);
    map.handle(c.up);
    EXPECT_TRUE(c.seen(frame(map)));
    EXPECT_FALSE(c.seen(frame(map)));
    // Held across frames it stays held, and goes the frame after it is let go.
    map.handle(c.down);
    EXPECT_TRUE(c.seen(frame(map)));
    EXPECT_TRUE(c.seen(frame(map)));
    map.handle(c.up);
    EXPECT_FALSE(c.seen(frame(map)));
    // Let go of everything (focus lost), a press between the frames is forgotten too.
    map.handle(c.down);
    map.handle(c.up);
    map.releaseAll();
    EXPECT_FALSE(c.seen(frame(map)));
  }
}

// Several controllers at once, as the page looks at them: a button held on
// any is held; the stick is the first one pushed.
TEST(InputMap, ThePagesControllersTogether) {
  web::PadSnapshot two;
  std::vector<bool> a(17, false), b(17, false);
  b[14] = true; // the second one's D-pad left
  two.add(a, {0.05, 0, 0, 0});
  two.add(b, {-0.8, 0, 0, 0});
  InputMap map;
  for (const InputEvent& e : web::padChanges({}, two)) map.handle(e);
  const InputState s = frame(map);
  EXPECT_TRUE(s.keys[static_cast<std::size_t>(Key::LeftArrow)]);
  EXPECT_FLOAT_EQ(s.accel.x, -0.8f);
  EXPECT_EQ(map.inUse(), InputKind::Controller);
  EXPECT_TRUE(web::padChanges(two, two).empty());
}

} // namespace
} // namespace velora::client
