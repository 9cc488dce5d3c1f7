#include "platform/screen.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"

namespace velora {

namespace {
// Screen labels: line height as a share of the safe area's shorter side at scale 1.
constexpr float kScreenLabelHeight = 0.06f;
} // namespace

glm::vec2 Viewport::safeSize() const {
  return glm::max(size - glm::vec2(insets.left + insets.right, insets.top + insets.bottom), glm::vec2(1.0f));
}

Viewport screenViewport(const Engine& engine) {
  const Input& in = engine.input();
  return {glm::vec2(std::max(1, in.screenWidth()), std::max(1, in.screenHeight())), in.safeArea()};
}

namespace {
Viewport eyeOf(const Engine& engine, Viewport whole) {
  if (engine.renderSettings().sideBySide) whole = {{std::floor(whole.size.x / 2.0f), whole.size.y}, {}};
  return whole;
}
} // namespace

Viewport layoutViewport(const Engine& engine) { return eyeOf(engine, screenViewport(engine)); }

Viewport designViewport(const Engine& engine) { return eyeOf(engine, {kDesignScreen, {}}); }

View::View(const Engine& engine, const Viewport& viewport, float eyeOffset) {
  Camera camera;
  Vec3 position(0.0f);
  Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  if (ObjectId cam = engine.mainCamera()) {
    position = engine.world().position(cam);
    rotation = engine.world().rotation(cam);
    camera = *engine.world().get(cam)->camera;
  }
  *this = View(position + rotation * Vec3(eyeOffset, 0.0f, 0.0f), rotation, camera, viewport);
}

View::View(const Vec3& position, const Quat& rotation, const Camera& camera, const Viewport& viewport)
    : position_(position), rotation_(rotation), viewport_(viewport) {
  const glm::vec2 safe = viewport.safeSize();
  aspect_ = safe.x / safe.y;
  tanUp_ = camera.halfViewTangent(aspect_);
}

// Written so that a screen with no insets gives, bit for bit, the world
// points it always gave: scenario files read them.
Vec3 View::toWorld(glm::vec2 pixel, float distance) const {
  const glm::vec2 safe = viewport_.safeSize(), min = viewport_.safeMin();
  const Vec3 local((2.0f * (pixel.x - min.x) / safe.x - 1.0f) * tanUp_ * aspect_ * distance,
                   (2.0f * (pixel.y - min.y) / safe.y - 1.0f) * tanUp_ * distance, distance);
  return position_ + rotation_ * local;
}

Vec3 View::toCamera(const Vec3& world) const { return glm::inverse(rotation_) * (world - position_); }

glm::vec2 View::toPixel(const Vec3& p) const {
  const glm::vec2 safe = viewport_.safeSize();
  const glm::vec2 unit(p.x / (p.z * tanUp_ * aspect_), p.y / (p.z * tanUp_)); // -1..1 over the safe area
  return viewport_.safeMin() + (unit * 0.5f + 0.5f) * safe;
}

glm::mat4 View::viewMatrix() const {
  glm::mat4 world = glm::mat4_cast(rotation_);
  world[3] = glm::vec4(position_, 1.0f);
  return glm::inverse(world);
}

glm::mat4 View::projection(float nearPlane, float farPlane) const {
  // The viewport's edges as tangents from the axis, which passes through the
  // safe area's centre. Left-handed: view space +z is forward, +x right, +y up.
  const glm::vec2 safe = viewport_.safeSize(), min = viewport_.safeMin();
  const glm::vec2 perPixel = 2.0f * glm::vec2(tanUp_ * aspect_, tanUp_) / safe;
  const glm::vec2 lo = (glm::vec2(0.0f) - min - 0.5f * safe) * perPixel;
  const glm::vec2 hi = (viewport_.size - min - 0.5f * safe) * perPixel;
  return glm::frustumLH_NO(lo.x * nearPlane, hi.x * nearPlane, lo.y * nearPlane, hi.y * nearPlane, nearPlane,
                           farPlane);
}

LabelPlace screenLabelPlace(const World& world, ObjectId id, const Viewport& viewport) {
  // Its parents move and scale it, but their rotation (the rolling view that
  // carries the HUD) does not turn it.
  Vec3 p(0.0f);
  for (const GameObject* o = world.get(id); o; o = world.get(o->transform.parent()))
    p = o->transform.localPosition() + o->transform.localScale() * p;
  const glm::vec2 safe = viewport.safeSize(), min = viewport.safeMin();
  const float band = std::min(safe.x, safe.y);
  float y = min.y + 0.5f * safe.y;
  if (p.y > 0.5f) y = min.y + safe.y - (1.0f - p.y) * band;
  if (p.y < 0.5f) y = min.y + p.y * band;
  return {{min.x + p.x * safe.x, y},
          kScreenLabelHeight * band * world.lossyScale(id).y,
          glm::clamp(glm::vec2(p.x, p.y), 0.0f, 1.0f)};
}

} // namespace velora
