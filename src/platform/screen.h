#pragma once
// The screen as the game lays itself out on it, one set of rules for the
// renderer, pointer picking, the focus highlight and the headless runner's
// layout report: the main camera's view of a viewport, and where a screen
// label sits and how big it is.
//
// Pixels count from the bottom-left corner. A viewport's safe area is what its
// insets leave (a notch, round corners); the view is made for the safe area
// (its field of view, its axis through the safe area's centre) and goes on
// under the insets, and screen labels keep inside it.
#include <glm/glm.hpp>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace velora {

class Engine;
class World;

struct Viewport {
  glm::vec2 size{800.0f, 480.0f};
  Insets insets;

  glm::vec2 safeMin() const { return {insets.left, insets.bottom}; }
  glm::vec2 safeSize() const;
  // Taller than wide: scenes may lay themselves out otherwise there.
  bool portrait() const { return safeSize().y > safeSize().x; }
  bool operator==(const Viewport&) const = default;
};

// The screen the scenes are written for: where a layout leaves everything as
// the scene file places it.
inline constexpr glm::vec2 kDesignScreen{800.0f, 480.0f};

// Side by side, each eye sits this far from the camera along its own x.
inline constexpr float kEyeOffset = 0.032f;

// The engine's screen, whole, with its safe area (as the input has them).
Viewport screenViewport(const Engine& engine);
// The viewport a scene is laid out in: the engine's screen, or its left eye
// when the scene is drawn side by side; and the same for the screen the
// scenes are written for.
Viewport layoutViewport(const Engine& engine);
Viewport designViewport(const Engine& engine);

// What a camera shows of a viewport.
class View {
public:
  // The engine's main camera (or the default one: the origin, looking along
  // +z, a field of view of 60); `eyeOffset` moves the eye along the camera's
  // own x (side by side).
  View(const Engine& engine, const Viewport& viewport, float eyeOffset = 0.0f);
  View(const Vec3& position, const Quat& rotation, const Camera& camera, const Viewport& viewport);

  Vec3 position() const { return position_; }
  Quat rotation() const { return rotation_; }
  // The world point at `distance` along the view behind a pixel.
  Vec3 toWorld(glm::vec2 pixel, float distance) const;
  // A point in the camera's own space (x right, y up, z along the view) to
  // its pixel; nothing sensible for z <= 0.
  glm::vec2 toPixel(const Vec3& inCamera) const;
  Vec3 toCamera(const Vec3& world) const;
  // Half the safe area across and up, seen at 1 unit along the view.
  glm::vec2 halfSafe() const { return {tanUp_ * aspect_, tanUp_}; }
  glm::mat4 viewMatrix() const;
  glm::mat4 projection(float nearPlane, float farPlane) const;

private:
  Vec3 position_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Viewport viewport_;
  float tanUp_ = 0.0f;  // the tangent of half the safe area's view up
  float aspect_ = 1.0f; // of the safe area, width over height
};

// Where a screen label is drawn: its line height and the pixel that the
// point `pivot` (0..1 across and up its text) sits at.
struct LabelPlace {
  glm::vec2 at{0.0f};
  float lineHeight = 0.0f;
  glm::vec2 pivot{0.5f};
};

// A screen label's place in a viewport. Its position and its parents' (their
// rotation aside) are in screen units, 0..1 across the safe area; its line
// height is 6% of the safe area's shorter side at scale 1. Across, it keeps its
// share of the width; upward, one in the upper half keeps its distance from
// the top and one in the lower half from the bottom, in units of the shorter
// side, so a tall screen does not spread a HUD over its height. The pivot is
// the position, clamped to 0..1: a label at the right edge ends there.
LabelPlace screenLabelPlace(const World& world, ObjectId id, const Viewport& viewport);

} // namespace velora
