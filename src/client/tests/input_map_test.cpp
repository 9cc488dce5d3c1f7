// The input map on its own: the emulated and the real sensors, the left
// button as a finger, and letting go of everything.
#include <gtest/gtest.h>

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
