/*
 * Projects colliders and labels into pixel rectangles and lists those a player could press or
 * read. onScreen sets up one view and one list of opaque covers, then tests each object first as a
 * button, then as a label. Boxes seen through the view pass point by point through Bounds, which
 * gives up the whole box once a point is not in front of the camera. Only 3D labels are tested
 * against the covers; a button is listed even when something hides it.
 */
#include "platform/on_screen.h"

#include <algorithm>
#include <limits>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/text_metrics.h"

namespace velora {

namespace {

// The box of points seen through the view, or nothing when one lies behind it.
struct Bounds {
  // Starts inside out, so the first point added sets both corners.
  ScreenRect rect{glm::vec2(std::numeric_limits<float>::max()),
                  glm::vec2(std::numeric_limits<float>::lowest())};
  bool behind = false;
  void add(const View& view, const Vec3& world) {
    const Vec3 p = view.toCamera(world);
    if (p.z <= 1e-4f) {
      behind = true;
      return;
    }
    const glm::vec2 px = view.toPixel(p);
    rect.min = glm::min(rect.min, px);
    rect.max = glm::max(rect.max, px);
    // The depth starts at zero, so the first point has to replace it; taking the minimum at once
    // would leave the near depth at 0.
    rect.depth = added ? glm::vec2(std::min(rect.depth.x, p.z), std::max(rect.depth.y, p.z)) : glm::vec2(p.z);
    added = true;
  }
  // The corners of a box of `half` sizes about `centre`, in the object's space.
  void addBox(const View& view, const glm::mat4& toWorld, const glm::vec3& centre, const glm::vec3& half) {
    // The low three bits of i pick the sign on each axis: i = 5 (binary 101) gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
      add(view,
          Vec3(toWorld * glm::vec4(centre + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                      (i & 4) ? half.z : -half.z),
                                   1.0f)));
  }
  bool added = false;
  std::optional<ScreenRect> result() const { return behind ? std::nullopt : std::optional(rect); }
};

// The widest of the words a label may show.
glm::vec2 labelExtent(const TextLabel& label) {
  glm::vec2 size = text::measure(label.text);
  // The other wordings count only while the label still shows its scene text; a text set since
  // then is measured alone.
  for (const std::string* words : {&label.keyboardMouse, &label.controller})
    if (!words->empty() && label.text == label.sceneText) size = glm::max(size, text::measure(*words));
  return size;
}

// Opaque boxes and quads, which hide what lies wholly behind them.
struct Cover {
  ScreenRect rect;
  bool front;
};

std::vector<Cover> covers(const Engine& engine, const View& view) {
  const World& world = engine.world();
  std::vector<Cover> out;
  for (ObjectId id : engine.rendered()) {
    const GameObject& o = *world.get(id);
    const velora::Renderer& r = *o.renderer;
    const bool flat = r.mesh == "quad";
    if (!r.enabled || r.color.w < 0.999f || !(flat || r.mesh == "box" || r.mesh == "cube") ||
        !world.activeInScene(id))
      continue;
    Bounds b;
    b.addBox(view, world.localToWorld(id), glm::vec3(0.0f), glm::vec3(0.5f, 0.5f, flat ? 0.0f : 0.5f));
    // A cover that reaches behind the camera has no rectangle and hides nothing.
    if (const auto rect = b.result()) out.push_back({*rect, drawnInFront(world, id)});
  }
  return out;
}

bool hidden(const ScreenRect& r, bool front, const std::vector<Cover>& covers) {
  return std::any_of(covers.begin(), covers.end(), [&](const Cover& c) {
    // Within one layer the cover's farthest point must be nearer than the label's nearest: a cover
    // at depths 2 to 3 hides a label at 3.5, but not one at 2.5 or exactly 3. Across layers depth
    // is ignored and only a front cover hides.
    const bool over = c.front == front ? c.rect.depth.y < r.depth.x : c.front;
    return over && c.rect.min.x <= r.min.x && c.rect.min.y <= r.min.y && c.rect.max.x >= r.max.x &&
           c.rect.max.y >= r.max.y;
  });
}

} // namespace

bool pressable(const World& world, ObjectId id) {
  const GameObject* o = world.get(id);
  if (!o || !o->collider || !o->collider->enabled || !world.activeInScene(id)) return false;
  return std::any_of(o->components.begin(), o->components.end(),
                     [](const auto& c) { return (c->type().handlers & (kPress | kRelease)) != 0; });
}

// The object must exist and have a collider, as neither is checked here; pressable confirms both.
// A sphere is measured by the cube around it.
std::optional<ScreenRect> colliderRect(const World& world, ObjectId id, const View& view) {
  const physics::Shape& s = world.get(id)->collider->shape;
  Bounds b;
  b.addBox(view, world.localToWorld(id), s.center, s.sphere ? glm::vec3(s.radius) : s.size * 0.5f);
  return b.result();
}

// Climbs from the object through its parents until an id resolves to no object, so an unknown id
// gives false.
bool drawnInFront(const World& world, ObjectId id) {
  for (const GameObject* o = world.get(id); o; o = world.get(o->transform.parent()))
    if (o->front) return true;
  return false;
}

bool labelShown(const World& world, ObjectId id) {
  const GameObject* o = world.get(id);
  if (!o || !o->text || o->text->text.empty() || !world.activeInScene(id)) return false;
  // A renderer without a mesh is the label's own: its switch.
  return !(o->renderer && o->renderer->mesh.empty() && !o->renderer->enabled);
}

std::optional<ScreenRect> labelRect(const World& world, ObjectId id, const View& view,
                                    const Viewport& viewport) {
  const TextLabel& label = *world.get(id)->text;
  const glm::vec2 size = labelExtent(label);
  if (label.screen) {
    // As the renderer places it: the pivot's share of the text sits at the place.
    const LabelPlace at = screenLabelPlace(world, id, viewport);
    const glm::vec2 extent = size * at.lineHeight;
    // With the place at (400, 100), a pivot of (0.5, 0) and an extent of 200 by 40, the rectangle
    // runs from (300, 100) to (500, 140).
    return ScreenRect{at.at - at.pivot * extent, at.at + (1.0f - at.pivot) * extent};
  }
  // A 3D label is centred on its object, a line height a unit.
  const glm::mat4 toWorld = world.localToWorld(id);
  Bounds b;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 corner((i & 1) ? 0.5f * size.x : -0.5f * size.x,
                           (i & 2) ? 0.5f * size.y : -0.5f * size.y);
    b.add(view, Vec3(toWorld * glm::vec4(corner, 0.0f, 1.0f)));
  }
  return b.result();
}

std::vector<OnScreen> onScreen(const Engine& engine) {
  const World& world = engine.world();
  const Viewport viewport = layoutViewport(engine);
  const View view(engine, viewport, engine.renderSettings().sideBySide ? -kEyeOffset : 0.0f);
  const float far = 1e6f;
  const ScreenRect everywhere{glm::vec2(-far), glm::vec2(far)};
  const std::vector<Cover> opaque = covers(engine, view);
  std::vector<OnScreen> out;
  for (ObjectId id : world.objects()) {
    if (pressable(world, id))
      out.push_back({id, OnScreen::Kind::Button, colliderRect(world, id, view).value_or(everywhere)});
    if (!labelShown(world, id)) continue;
    const std::optional<ScreenRect> label = labelRect(world, id, view, viewport);
    // The test for a missing rectangle comes before hidden, which reads it; such a label counts as
    // seen.
    const bool seen =
        world.get(id)->text->screen || !label || !hidden(*label, drawnInFront(world, id), opaque);
    if (seen) out.push_back({id, OnScreen::Kind::Label, label.value_or(everywhere)});
  }
  return out;
}

} // namespace velora
