#pragma once
// Objects that keep to the screen whatever its shape: a scene file's "layout"
// (docs/SCENES.md). An object seen through the camera keeps its place from a
// point of the safe area (its anchor: the centre, an edge, a corner) and
// shrinks when the screen shows less of it than the screen the scenes are
// written for, or stretches as the safe area does; on a screen taller than
// wide it may take other places and sizes. On the screen the scenes are
// written for (kDesignScreen) every object stays exactly where its scene puts
// it.
//
// The engine places a laid-out object when its scene loads (or its template
// is instantiated) and again whenever the screen changes; a component that
// moves or scales one moves it from there, until the screen changes.
#include <memory>
#include <optional>

#include "platform/json_read.h"
#include "platform/screen.h"

namespace velora {

struct Placement {
  Vec3 position{0.0f}, scale{1.0f}; // local, as the object's own
  glm::vec2 anchor{0.0f};           // -1..1 across and up the safe area
  // The extent (across, up; world units at its distance) that must stay on
  // screen.
  std::optional<glm::vec2> fit;
  // Stretched across and up as the safe area is from the design screen's:
  // it covers of every screen what it covers of that one.
  bool stretch = false;
};

struct Layout {
  Placement landscape;
  std::optional<Placement> portrait; // on a safe area taller than wide
};

// Reads an object's "layout"; `position` and `scale` are the object's own,
// what a portrait placement leaves out keeps the object's. A screen label
// takes only other places and sizes for portrait screens.
std::shared_ptr<const Layout> readLayout(const JsonReader& j, const Vec3& position, const Vec3& scale,
                                         bool screenLabel);

// Places the object on the screen: `view` what the camera shows of the
// screen now, `design` of the screen the scenes are written for, from the
// same place.
void placeOnScreen(World& world, ObjectId id, const Layout& layout, const View& view, const View& design,
                   bool portrait);

} // namespace velora
