/*
 * Builds one line of JSON from the engine's and the page's state at the time of the call. The
 * common values go in first, then the request is matched by its prefix in a single chain, so one
 * branch at most adds its keys. A field, an option or a component that is not found leaves its key
 * out, and the caller tells by that. Object answers share one helper, which projects the object
 * through the camera the frame is drawn with.
 */
#include "web/probe.h"

#include <cstdlib>
#include <type_traits>
#include <variant>

#include "platform/engine.h"
#include "platform/json_read.h"
#include "platform/on_screen.h"
#include "render/renderer.h"
#include "state/registry.h"

namespace velora::web {

namespace {

// A dead or unknown id answers with "exists" false and nothing else; the lines after the early
// return rely on the object being there.
Json objectJson(Engine& e, const Page& page, ObjectId id) {
  const World& w = e.world();
  Json o = {{"exists", static_cast<bool>(w.get(id))}};
  if (!w.get(id)) return o;
  const Vec3 p = w.position(id);
  const Vec3 a = quatToEuler(w.rotation(id));
  const render::CameraMatrices cam =
      render::cameraMatrices(e, render::drawnViewport(e, page.drawable(), false));
  const glm::vec4 clip = cam.projection * cam.view * glm::vec4(p, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const glm::vec2 css = page.cssSize();
  o["name"] = w.get(id)->name;
  o["active"] = w.activeInScene(id);
  o["position"] = {p.x, p.y, p.z};
  o["euler"] = {a.x, a.y, a.z};
  // Normalized device coordinates run from -1 to 1 with y up, while the page counts from the top
  // left with y down, hence 1 - y. On a page of 400 by 800, ndc (0, 0.5) gives (200, 200).
  o["page"] = {(ndc.x + 1.0f) * 0.5f * css.x, (1.0f - ndc.y) * 0.5f * css.y};
  o["text"] = e.ref(id).text();
  return o;
}

} // namespace

std::string probe(Engine& e, const Page& page, bool adCovers, const std::string& what) {
  const InputState& in = e.input().state();
  Json j = {{"scene", e.sceneName()},
            {"frames", e.frameCount()},
            {"time_scale", e.settings().timeScale},
            {"screen", {in.screen.x, in.screen.y}},
            {"render_scale", page.renderScale()},
            {"context_lost", page.contextLost()},
            {"ad_covers", adCovers},
            {"pointer", {in.pointer.x, in.pointer.y, in.pointerHeld}},
            {"accel", {in.accel.x, in.accel.y, in.accel.z}},
            {"gyro", {in.gyro.x, in.gyro.y, in.gyro.z, in.gyro.w}},
            {"touches", in.touches.size()}};
  const std::string field = "field:", component = "component:", option = "option:", set = "set:";
  if (what.starts_with(option)) {
    if (const PlayerOption* o = findPlayerOption(what.substr(option.size())))
      j["option"] = o->text(e.playerOptions());
  } else if (what == "layout") {
    // What the page shows to press and to read, in its own units from the
    // top left, and the safe area they keep to.
    const glm::vec2 perPixel = page.cssSize() / glm::vec2(page.drawable());
    // Rectangles come in pixels with y up, so the top edge on the page is made from hi.y and the
    // bottom one from lo.y. With 1600 pixels of height and half a unit per pixel, y from 200 to
    // 400 becomes 600 to 700.
    auto css = [&](glm::vec2 lo, glm::vec2 hi) {
      const float h = static_cast<float>(page.drawable().y);
      return Json{lo.x * perPixel.x, (h - hi.y) * perPixel.y, hi.x * perPixel.x, (h - lo.y) * perPixel.y};
    };
    const Viewport v = layoutViewport(e);
    j["safe"] = css(v.safeMin(), v.safeMin() + v.safeSize());
    j["layout"] = Json::array();
    for (const OnScreen& s : onScreen(e))
      j["layout"].push_back({{"name", e.world().get(s.id)->name},
                             {"kind", s.kind == OnScreen::Kind::Button ? "button" : "label"},
                             {"rect", css(s.rect.min, s.rect.max)}});
  } else if (what.starts_with(set)) {
    // A class-level field set, as a scenario's `set` does: "set:CLASS.FIELD=VALUE".
    const std::string assignment = what.substr(set.size());
    // Without an equals sign the lookup is skipped, so eq + 1 below is never reached with npos.
    const std::size_t eq = assignment.find('=');
    if (const state::ClassField* f =
            eq == std::string::npos ? nullptr : state::findClassField(assignment.substr(0, eq))) {
      // Text that does not begin with a number reads as 0.
      const float value = std::strtof(assignment.c_str() + eq + 1, nullptr);
      // The variant holds a pointer to the field itself; the cast goes to the type it points at,
      // so an integer field would drop the fraction.
      std::visit([&](auto* v) { *v = static_cast<std::remove_reference_t<decltype(*v)>>(value); },
                 f->value(e.state()));
      // Read back from the state, so the answer shows what was stored after the cast and not what
      // was asked for.
      std::visit([&](auto* v) { j["field"] = *v; }, f->value(e.state()));
    }
  } else if (what.starts_with(field)) {
    if (const state::ClassField* f = state::findClassField(what.substr(field.size())))
      std::visit([&](auto* v) { j["field"] = *v; }, f->value(e.state()));
  } else if (what.starts_with(component)) {
    const std::string type = what.substr(component.size());
    // Only the first match in the world's order is reported.
    for (ObjectId id : e.world().objects())
      if (e.world().get(id) && e.component(id, type)) {
        j["object"] = objectJson(e, page, id);
        break;
      }
  } else if (!what.empty()) {
    j["object"] = objectJson(e, page, e.world().find(what));
  }
  return j.dump();
}

} // namespace velora::web
