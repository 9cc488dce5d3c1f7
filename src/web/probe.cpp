#include "web/probe.h"

#include <variant>

#include "platform/engine.h"
#include "platform/json_read.h"
#include "render/renderer.h"
#include "state/registry.h"

namespace velora::web {

namespace {

Json objectJson(Engine& e, const Page& page, ObjectId id) {
  const World& w = e.world();
  Json o = {{"exists", static_cast<bool>(w.get(id))}};
  if (!w.get(id)) return o;
  const Vec3 p = w.position(id);
  const Vec3 a = quatToEuler(w.rotation(id));
  const render::CameraMatrices cam = render::cameraMatrices(e, page.drawable());
  const glm::vec4 clip = cam.projection * cam.view * glm::vec4(p, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const glm::vec2 css = page.cssSize();
  o["name"] = w.get(id)->name;
  o["active"] = w.activeInScene(id);
  o["position"] = {p.x, p.y, p.z};
  o["euler"] = {a.x, a.y, a.z};
  o["page"] = {(ndc.x + 1.0f) * 0.5f * css.x, (1.0f - ndc.y) * 0.5f * css.y};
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
  const std::string field = "field:", component = "component:";
  if (what.starts_with(field)) {
    if (const state::ClassField* f = state::findClassField(what.substr(field.size())))
      std::visit([&](auto* v) { j["field"] = *v; }, f->value(e.state()));
  } else if (what.starts_with(component)) {
    const std::string type = what.substr(component.size());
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
