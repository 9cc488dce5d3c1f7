#include "platform/layout.h"

#include <algorithm>

#include "platform/world.h"

namespace velora {

namespace {

// The keys of a placement that `j` has: where it keeps to the screen, and its
// own place and size for a portrait screen.
void readPlacement(const JsonReader& j, Placement& p) {
  if (j.has("anchor")) p.anchor = j["anchor"].vec<2>("[across, up], each -1 to 1");
  if (j.has("fit")) {
    p.fit = j["fit"].vec<2>("[across, up]");
    if (!(p.fit->x > 0.0f && p.fit->y > 0.0f)) j["fit"].fail("expected an extent above 0 each way");
  }
  j.optional("stretch", p.stretch);
  if (p.fit && p.stretch) j.fail("an object shrinks to fit the screen or stretches with it, not both");
  j.optional("position", p.position);
  j.optional("scale", p.scale);
}

// How much the object shrinks: as far as the screen shows less of its extent
// than it fits in, measured against the design screen, which may itself be
// tight for it (then it shrinks as much as the screen shows less than that).
float fitScale(glm::vec2 extent, glm::vec2 half, glm::vec2 designHalf) {
  auto room = [&](glm::vec2 h) { return std::min(2.0f * h.x / extent.x, 2.0f * h.y / extent.y); };
  return std::min(1.0f, room(half) / std::min(1.0f, room(designHalf)));
}

} // namespace

std::shared_ptr<const Layout> readLayout(const JsonReader& j, const Vec3& position, const Vec3& scale,
                                         bool screenLabel) {
  // A screen label keeps to the screen by its position already.
  for (const char* key : {"anchor", "fit", "stretch"})
    if (screenLabel && j.has(key))
      j[key].fail("a screen label keeps to the screen by its own position: its layout is only \"portrait\"");
  if (screenLabel)
    j.onlyKeys({"portrait"});
  else
    j.onlyKeys({"anchor", "fit", "stretch", "portrait"});
  auto layout = std::make_shared<Layout>();
  layout->landscape.position = position;
  layout->landscape.scale = scale;
  readPlacement(j, layout->landscape);
  if (j.has("portrait")) {
    const JsonReader portrait = j["portrait"];
    portrait.object();
    if (screenLabel)
      portrait.onlyKeys({"position", "scale"});
    else
      portrait.onlyKeys({"position", "scale", "anchor", "fit", "stretch"});
    Placement p = layout->landscape;
    if (portrait.has("fit")) p.stretch = false;
    if (portrait.has("stretch") && portrait["stretch"].json().is_boolean() && portrait["stretch"].boolean())
      p.fit.reset();
    readPlacement(portrait, p);
    layout->portrait = p;
  }
  return layout;
}

void placeOnScreen(World& world, ObjectId id, const Layout& layout, const View& view, const View& design,
                   bool portrait) {
  GameObject& o = *world.get(id);
  const Placement& at = portrait && layout.portrait ? *layout.portrait : layout.landscape;
  world.setLocalPosition(o, at.position);
  world.setLocalScale(o, at.scale);
  if (o.text && o.text->screen) return; // its position is on the screen already
  const Vec3 p = view.toCamera(world.position(id));
  if (p.z <= 0.0f) return; // behind the camera: no place on the screen to keep
  const glm::vec2 half = view.halfSafe() * p.z, designHalf = design.halfSafe() * p.z;
  glm::vec2 move(0.0f);
  Vec3 scale = at.scale;
  if (at.stretch) {
    // The safe area's centre is on the view's axis.
    const glm::vec2 stretch = half / designHalf;
    move = (stretch - 1.0f) * glm::vec2(p);
    scale.x *= stretch.x;
    scale.y *= stretch.y;
  } else {
    // Its offset from the anchor as on the design screen, shrunk to fit.
    const float s = at.fit ? fitScale(*at.fit, half, designHalf) : 1.0f;
    move = at.anchor * (half - s * designHalf) + (s - 1.0f) * glm::vec2(p);
    scale *= s;
  }
  world.setLocalScale(o, scale);
  if (move == glm::vec2(0.0f)) return; // as written, bit for bit
  const Vec3 worldMove = view.rotation() * Vec3(move, 0.0f);
  const ObjectId parent = o.transform.parent();
  const Vec3 localMove =
      world.get(parent) ? glm::inverse(glm::mat3(world.localToWorld(parent))) * worldMove : worldMove;
  world.setLocalPosition(o, at.position + localMove);
}

} // namespace velora
