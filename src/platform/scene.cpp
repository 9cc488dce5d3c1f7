#include "platform/scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/animation.h"
#include "platform/registry.h"

namespace velora {

namespace {

void fail(const std::string& where, const std::string& what) { throw SceneError(where, what); }

Vec3 vec3(const Json& j, const std::string& where) {
  if (!FieldCodec<Vec3>::check(j)) fail(where, "expected [x, y, z]");
  return {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>()),
          static_cast<float>(j[2].get<double>())};
}

bool boolean(const Json& j, const std::string& where) {
  if (!j.is_boolean()) fail(where, "expected true or false");
  return j.get<bool>();
}

float number(const Json& j, const std::string& where) {
  if (!j.is_number()) fail(where, "expected a number");
  return static_cast<float>(j.get<double>());
}

std::string text(const Json& j, const std::string& where) {
  if (!j.is_string()) fail(where, "expected a string");
  return j.get<std::string>();
}

void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
  if (!j.is_object()) fail(where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      fail(where + "." + it.key(), "unknown key");
}

Collider collider(const Json& j, const std::string& where) {
  onlyKeys(j, where, {"box", "sphere", "center", "enabled"});
  Collider c;
  if (j.contains("box") == j.contains("sphere")) fail(where, "a collider has either \"box\" or \"sphere\"");
  if (j.contains("box")) {
    c.shape.sphere = false;
    c.shape.size = vec3(j["box"], where + ".box");
  } else {
    c.shape.sphere = true;
    c.shape.radius = number(j["sphere"], where + ".sphere");
  }
  if (j.contains("center")) c.shape.center = vec3(j["center"], where + ".center");
  if (j.contains("enabled")) c.enabled = boolean(j["enabled"], where + ".enabled");
  return c;
}

Renderer renderer(const Json& j, const std::string& where) {
  onlyKeys(j, where, {"mesh", "color", "enabled", "texture_offset"});
  Renderer r;
  if (j.contains("mesh")) r.mesh = text(j["mesh"], where + ".mesh");
  if (j.contains("color")) {
    if (!FieldCodec<Color>::check(j["color"])) fail(where + ".color", "expected [r, g, b, a]");
    for (int i = 0; i < 4; ++i) r.color[i] = static_cast<float>(j["color"][i].get<double>());
  }
  if (j.contains("enabled")) r.enabled = boolean(j["enabled"], where + ".enabled");
  if (j.contains("texture_offset")) {
    const Json& o = j["texture_offset"];
    if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number())
      fail(where + ".texture_offset", "expected [u, v]");
    r.textureOffset = {o[0].get<float>(), o[1].get<float>()};
  }
  return r;
}

void collectNames(const ObjectDef& o, std::set<std::string>& names) {
  names.insert(o.name);
  for (const ObjectDef& c : o.children) collectNames(c, names);
}

} // namespace

const Prefab* SceneDef::findTemplate(const std::string& n) const {
  for (const auto& t : templates)
    if (t->name == n) return t.get();
  return nullptr;
}

ObjectDef SceneLibrary::parseObject(const Json& j, const std::string& where) const {
  onlyKeys(j, where,
           {"name", "tag", "active", "position", "euler", "scale", "collider", "renderer", "text",
            "screen_text", "animator", "audio", "rigidbody", "camera", "components", "children"});
  ObjectDef o;
  o.where = where;
  if (!j.contains("name")) fail(where, "an object needs a \"name\"");
  o.name = text(j["name"], where + ".name");
  if (j.contains("tag")) o.tag = text(j["tag"], where + ".tag");
  if (j.contains("active")) o.active = boolean(j["active"], where + ".active");
  if (j.contains("position")) o.position = vec3(j["position"], where + ".position");
  if (j.contains("euler")) o.euler = vec3(j["euler"], where + ".euler");
  if (j.contains("scale")) o.scale = vec3(j["scale"], where + ".scale");
  if (j.contains("collider")) o.collider = collider(j["collider"], where + ".collider");
  if (j.contains("renderer")) o.renderer = renderer(j["renderer"], where + ".renderer");
  if (j.contains("text") && j.contains("screen_text")) fail(where, "an object has one text label");
  if (j.contains("text")) o.text = TextLabel{text(j["text"], where + ".text"), false};
  if (j.contains("screen_text")) o.text = TextLabel{text(j["screen_text"], where + ".screen_text"), true};
  if (j.contains("animator")) {
    const Json& a = j["animator"];
    if (a.is_boolean()) {
      if (a.get<bool>()) o.animator = a;
    } else if (a.is_object()) {
      validateAnimator(a, where + ".animator", &registry_);
      o.animator = a;
    } else {
      fail(where + ".animator", "expected true or an object");
    }
  }
  if (j.contains("audio")) o.audio = boolean(j["audio"], where + ".audio");
  if (j.contains("rigidbody")) {
    const Json& r = j["rigidbody"];
    const std::string w = where + ".rigidbody";
    onlyKeys(r, w, {"mass", "gravity", "angular_drag", "drag"});
    physics::Body b;
    if (r.contains("mass")) b.mass = number(r["mass"], w + ".mass");
    if (r.contains("gravity")) b.gravity = boolean(r["gravity"], w + ".gravity");
    if (r.contains("angular_drag")) b.angularDrag = number(r["angular_drag"], w + ".angular_drag");
    if (r.contains("drag")) b.drag = number(r["drag"], w + ".drag");
    o.rigidbody = b;
  }
  if (j.contains("camera")) {
    const Json& c = j["camera"];
    onlyKeys(c, where + ".camera", {"fov"});
    Camera cam;
    if (c.contains("fov")) cam.fov = number(c["fov"], where + ".camera.fov");
    o.camera = cam;
  }
  if (j.contains("components")) {
    const Json& cs = j["components"];
    if (!cs.is_array()) fail(where + ".components", "expected an array");
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const std::string w = where + ".components[" + std::to_string(i) + "]";
      const Json& c = cs[i];
      if (!c.is_object()) fail(w, "expected an object");
      if (!c.contains("type") || !c["type"].is_string()) fail(w, "a component needs a \"type\"");
      ComponentDef def;
      def.where = w;
      def.type = registry_.find(c["type"].get<std::string>());
      if (!def.type) fail(w + ".type", "unknown component \"" + c["type"].get<std::string>() + "\"");
      for (auto it = c.begin(); it != c.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* f = def.type->field(it.key());
        if (!f) fail(w + "." + it.key(), "unknown field of component \"" + def.type->name + "\"");
        if (!f->check(it.value()))
          fail(w + "." + it.key(),
               "expected " + fieldKindName(f->kind, f->array) + ", got " + it.value().dump());
        def.values.emplace_back(f, it.value());
      }
      o.components.push_back(std::move(def));
    }
  }
  if (j.contains("children")) {
    const Json& ch = j["children"];
    if (!ch.is_array()) fail(where + ".children", "expected an array");
    for (std::size_t i = 0; i < ch.size(); ++i)
      o.children.push_back(parseObject(ch[i], where + ".children[" + std::to_string(i) + "]"));
  }
  return o;
}

void SceneLibrary::addScene(const std::string& name, const Json& json, const std::string& where) {
  onlyKeys(json, where, {"objects", "templates"});
  auto scene = std::make_unique<SceneDef>();
  scene->name = name;
  for (const char* part : {"objects", "templates"}) {
    if (!json.contains(part)) continue;
    const Json& list = json[part];
    const std::string w = where + "." + part;
    if (!list.is_array()) fail(w, "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      ObjectDef o = parseObject(list[i], w + "[" + std::to_string(i) + "]");
      if (std::string(part) == "objects") {
        scene->objects.push_back(std::move(o));
      } else {
        auto p = std::make_unique<Prefab>();
        p->name = o.name;
        p->root = std::move(o);
        scene->templates.push_back(std::move(p));
      }
    }
  }
  checkReferences(*scene);
  namesValid_ = false;
  if (!scenes_.count(name)) order_.push_back(name);
  scenes_[name] = std::move(scene);
}

void SceneLibrary::checkReferences(const SceneDef& scene) const {
  std::set<std::string> sceneNames;
  for (const ObjectDef& o : scene.objects) collectNames(o, sceneNames);
  auto checkTree = [&](const ObjectDef& root, const std::set<std::string>& local) {
    std::vector<const ObjectDef*> stack{&root};
    while (!stack.empty()) {
      const ObjectDef* o = stack.back();
      stack.pop_back();
      for (const ComponentDef& c : o->components)
        for (const auto& [f, v] : c.values) {
          std::vector<const Json*> names;
          if (f->array)
            for (const Json& e : v) names.push_back(&e);
          else
            names.push_back(&v);
          for (const Json* n : names) {
            if (!n->is_string()) continue;
            const std::string s = n->get<std::string>();
            const std::string w = c.where + "." + f->name;
            if (f->kind == FieldKind::Object && !local.count(s) && !sceneNames.count(s))
              fail(w, "no object named \"" + s + "\" in this scene");
            if (f->kind == FieldKind::Template && !scene.findTemplate(s) && !resource(s))
              fail(w, "no template named \"" + s + "\"");
          }
        }
      for (const ObjectDef& ch : o->children) stack.push_back(&ch);
    }
  };
  for (const ObjectDef& o : scene.objects) checkTree(o, sceneNames);
  for (const auto& t : scene.templates) {
    std::set<std::string> local;
    collectNames(t->root, local);
    checkTree(t->root, local);
  }
}

void SceneLibrary::addResource(const std::string& path, const Json& json, const std::string& where) {
  auto p = std::make_unique<Prefab>();
  p->name = path;
  p->root = parseObject(json, where);
  p->root.name = path; // instances are named by the path they were loaded from
  resources_[path] = std::move(p);
  namesValid_ = false;
}

namespace {
Json readJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SceneError(file.string(), "cannot be read");
  try {
    return Json::parse(in);
  } catch (const Json::parse_error& e) {
    throw SceneError(file.string(), e.what());
  }
}
} // namespace

void SceneLibrary::loadGameAssets(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  const fs::path resources = fs::path(assetsDir) / "resources";
  if (fs::is_directory(resources)) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(resources))
      if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) addResource(f.stem().string(), readJsonFile(f), f.string());
  }
  const fs::path scenes = fs::path(assetsDir) / "scenes";
  if (fs::is_directory(scenes)) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(scenes))
      if (e.path().extension() == ".json" && e.path().filename() != "build.json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) addScene(f.stem().string(), readJsonFile(f), f.string());
    const fs::path order = scenes / "build.json";
    if (fs::exists(order)) {
      Json b = readJsonFile(order);
      if (!b.is_array()) throw SceneError(order.string(), "expected an array of scene names");
      for (const Json& n : b) {
        if (!n.is_string() || !scene(n.get<std::string>()))
          throw SceneError(order.string(), "unknown scene " + n.dump());
        build.push_back(n.get<std::string>());
      }
    }
  }
}

const SceneDef* SceneLibrary::scene(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

const Prefab* SceneLibrary::resource(const std::string& path) const {
  auto it = resources_.find(path);
  return it == resources_.end() ? nullptr : it->second.get();
}

int SceneLibrary::buildIndex(const std::string& name) const {
  auto it = std::find(build.begin(), build.end(), name);
  return it == build.end() ? -1 : static_cast<int>(it - build.begin());
}

bool SceneLibrary::knowsObject(const std::string& name) const {
  if (!namesValid_) {
    knownNames_.clear();
    for (const auto& [n, s] : scenes_) {
      for (const ObjectDef& o : s->objects) collectNames(o, knownNames_);
      for (const auto& t : s->templates) collectNames(t->root, knownNames_);
    }
    for (const auto& [n, r] : resources_) collectNames(r->root, knownNames_);
    namesValid_ = true;
  }
  return knownNames_.count(name) != 0;
}

} // namespace velora
