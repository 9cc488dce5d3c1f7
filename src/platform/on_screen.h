#pragma once
// What a scene shows a player to press and to read, where it is drawn: the
// buttons (pressable objects: active, an enabled collider, a component that
// takes presses) by their colliders, and the labels by their text's extent.
// The layout report (velora-sim --layout) prints it; the focus highlight
// frames the same boxes.
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace velora {

// Pixels from the bottom-left corner; for what is seen through the view, its
// nearest and farthest distance along it too.
struct ScreenRect {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 depth{0.0f};
  glm::vec2 centre() const { return (min + max) * 0.5f; }
};

struct OnScreen {
  enum class Kind { Button, Label };
  ObjectId id;
  Kind kind = Kind::Button;
  ScreenRect rect;
};

// Whether the object is drawn in the front layer, over the rest: it or one
// above it is marked `front`.
bool drawnInFront(const World& world, ObjectId id);

// Whether presses reach the object now.
bool pressable(const World& world, ObjectId id);

// Where the object's collider is drawn in the view, or nothing when part of it
// lies behind the camera.
std::optional<ScreenRect> colliderRect(const World& world, ObjectId id, const View& view);

// Where a label's text is drawn (3D labels through the view), the room of its
// widest wording; nothing for a 3D label reaching behind the camera.
std::optional<ScreenRect> labelRect(const World& world, ObjectId id, const View& view,
                                    const Viewport& viewport);

// Whether the renderer draws the object's label now.
bool labelShown(const World& world, ObjectId id);

// Every button and shown label of the scene, in scene order (buttons first
// where an object is both); a box that reaches behind the camera covers the
// whole plane, far past the screen's edges. A 3D label wholly behind an
// opaque box or quad that is drawn over it (nearer, or in the front layer)
// is not seen, and not told.
std::vector<OnScreen> onScreen(const Engine& engine);

} // namespace velora
