// Transforms as components use them: rotations in own and world space on a
// child of a turned parent, the gyroscope's mapping of an attitude into the
// world, and the camera's screen-point-to-world mapping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/engine.h"
#include "platform/registry.h"

using namespace velora;

namespace {

void expectSameRotation(const Quat& actual, const Quat& expected) {
  EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, 1e-6f)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

struct Transforms : velora::testing::EngineTest {
  void SetUp() override {
    scene("t", R"({"objects": [
      {"name": "camera", "position": [0, 0, -10], "euler": [0, 90, 0], "camera": {"fov": 60}},
      {"name": "parent", "position": [1, 2, 3], "euler": [30, 40, 50], "children": [
        {"name": "child", "position": [0, 1, 0], "euler": [5, 10, 15]}]}]})");
    boot("t");
    frames();
  }
  ObjRef child() { return engine->find("child"); }
};

TEST_F(Transforms, OwnSpaceTurnsAfterAndWorldSpaceBeforeTheWorldRotation) {
  const Quat e = eulerToQuat({20, -35, 70});
  const Quat before = child().rotation();
  child().rotate({20, -35, 70}, Space::Self);
  expectSameRotation(child().rotation(), before * e);
  const Quat mid = child().rotation();
  child().rotate({20, -35, 70}, Space::World);
  expectSameRotation(child().rotation(), e * mid);
  // Own-space moves follow the object's own axes in the world.
  const Vec3 p = child().position();
  child().translate({0, 0, 2}, Space::Self);
  expectNear(child().position(), p + child().rotation() * Vec3(0, 0, 2), 1e-5f);
}

TEST_F(Transforms, GyroscopeAttitudeShowsAsTheTurnedWorldRotation) {
  // The gyroscope's steps: the attitude as world rotation, then the two turns.
  auto show = [&](const Quat& attitude) {
    child().setRotation(attitude);
    child().rotate(kAttitudeOwnTurn, Space::Self);
    child().rotate(kAttitudeWorldTurn, Space::World);
    return child().rotation();
  };
  const float h = std::sqrt(0.5f);
  // The identity attitude (the phone flat, face up) looks straight down.
  expectSameRotation(show(Quat(1, 0, 0, 0)), Quat(h, h, 0, 0));
  // R = (h (aw - ax), -h (ay + az), h (az - ay), h (ax + aw)), written (x, y, z, w).
  const Quat a = glm::normalize(Quat(0.8f, 0.1f, -0.3f, 0.5f)); // (w, x, y, z)
  expectSameRotation(show(a), Quat(h * (a.x + a.w), h * (a.w - a.x), -h * (a.y + a.z), h * (a.z - a.y)));
  // attitudeShowing is the inverse: a headset emulated by a view gets that view back.
  for (const Vec3 view : {Vec3(0), Vec3(0, 90, 0), Vec3(-30, 200, 0), Vec3(10, -45, 25)})
    expectSameRotation(show(attitudeShowing(eulerToQuat(view))), eulerToQuat(view));
}

TEST_F(Transforms, ScreenPointsMapThroughTheMainCamera) {
  const struct {
    Vec3 pixelAndDistance;
    Vec3 world;
  } cases[] = {
      {{400, 240, 10}, {10, 0, -10}},
      {{400, 240, 2.5f}, {2.5f, 0, -10}},
      // tan(30) = 0.5773503, the aspect 800 / 480.
      {{800, 480, 10}, {10, 5.7735027f, -19.6225045f}},
      {{0, 240, 10}, {10, 0, -0.3774955f}},
  };
  for (const auto& c : cases) expectNear(engine->screenToWorld(c.pixelAndDistance), c.world, 1e-4f);
}

} // namespace
