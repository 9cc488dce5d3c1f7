/*
 * Turns scene and resource JSON into checked definitions and answers lookups on them.
 * loadGameAssets reads the resources, then the scenes, then the build order, since each step may
 * name things from the one before. Each object goes through parseObject, which calls the small
 * readers above it and itself for children; component values are checked against the registry but
 * not applied. addScene then checks names across the whole scene before storing it. Definitions
 * point into the registry, so it must outlive the library.
 */
#include "platform/scene.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/animation.h"
#include "platform/layout.h"
#include "platform/registry.h"

namespace velora {

namespace {

Collider collider(const JsonReader& j) {
  j.onlyKeys({"box", "sphere", "center", "enabled"});
  Collider c;
  // Equal answers mean both keys or neither, and both cases are refused.
  if (j.has("box") == j.has("sphere")) j.fail("a collider has either \"box\" or \"sphere\"");
  if (j.has("box")) {
    c.shape.sphere = false;
    c.shape.size = j["box"].vec<3>();
  } else {
    c.shape.sphere = true;
    c.shape.radius = j["sphere"].number();
  }
  j.optional("center", c.shape.center);
  j.optional("enabled", c.enabled);
  return c;
}

Renderer renderer(const JsonReader& j) {
  j.onlyKeys({"mesh", "color", "enabled", "texture_offset"});
  Renderer r;
  if (j.has("mesh")) r.mesh = j["mesh"].name();
  if (j.has("color")) r.color = j["color"].vec<4>("[r, g, b, a]");
  j.optional("enabled", r.enabled);
  if (j.has("texture_offset")) r.textureOffset = j["texture_offset"].vec<2>("[u, v]");
  return r;
}

RenderSettings renderSettings(const JsonReader& j) {
  j.onlyKeys({"fog", "side_by_side"});
  RenderSettings r;
  // Keys left out keep the defaults of RenderSettings.
  if (j.has("fog")) {
    const glm::vec2 fog = j["fog"].vec<2>("[start, end]");
    r.fogStart = fog.x;
    r.fogEnd = fog.y;
  }
  j.optional("side_by_side", r.sideBySide);
  return r;
}

KeyboardSettings keyboardSettings(const JsonReader& j) {
  j.onlyKeys({"highlight_arrows", "space_presses"});
  KeyboardSettings k;
  if (j.has("highlight_arrows")) {
    // A given list replaces the default of all four arrows, so ["Left"] leaves only Left on and an
    // empty list turns all of them off.
    k.highlightArrows.fill(false);
    j["highlight_arrows"].eachElement([&](std::size_t, const JsonReader& a) {
      Key key{};
      // Escape is a valid key name but not an arrow, and the array has only four slots, indexed by
      // the key's value.
      if (!keyFromName(a.name(), key) || key == Key::Escape) a.fail("expected an arrow key's name");
      k.highlightArrows[static_cast<std::size_t>(key)] = true;
    });
  }
  if (j.has("space_presses")) k.spacePresses = j["space_presses"].name();
  return k;
}

// The label's text in other words for other inputs.
void textByInput(const JsonReader& j, TextLabel& label) {
  j.onlyKeys({"keyboard_mouse", "controller"});
  // Keeps the scene's own wording beside the alternatives, so label.text must already be filled in
  // when this runs.
  label.sceneText = label.text;
  j.optional("keyboard_mouse", label.keyboardMouse);
  j.optional("controller", label.controller);
}

// Pairs each JSON member with the registry's field of that name. An unknown type, an unknown field
// or a value of the wrong kind fails at its own place in the file, before any component exists.
ComponentDef component(const JsonReader& c, const ComponentRegistry& registry) {
  ComponentDef def;
  def.where = c.where();
  const JsonReader type = c["type"];
  def.type = registry.find(type.name());
  if (!def.type) type.fail("unknown component \"" + type.text() + "\"");
  c.eachMember([&](const std::string& key, const JsonReader& value) {
    if (key == "type") return;
    const FieldInfo* f = def.type->field(key);
    if (!f) value.fail("unknown field of component \"" + def.type->name + "\"");
    if (!f->check(value.json()))
      value.fail("expected " + fieldKindName(f->kind, f->array) + ", got " + excerpt(value.json()));
    // Stores a pointer to the registry's FieldInfo and a copy of the value, so the JSON document
    // may go away afterwards but the type's field list must not change.
    def.values.emplace_back(f, value.json());
  });
  return def;
}

void collectNames(const ObjectDef& o, std::set<std::string>& names) {
  names.insert(o.name);
  for (const ObjectDef& c : o.children) collectNames(c, names);
}

} // namespace

// Template names are not required to be unique; the first one in file order wins. The scene owns
// the result.
const Prefab* SceneDef::findTemplate(const std::string& n) const {
  for (const auto& t : templates)
    if (t->name == n) return t.get();
  return nullptr;
}

ObjectDef SceneLibrary::parseObject(const JsonReader& j, int depth) const {
  // Roots come in at depth 1, so depth 64 passes and 65 fails. Testing before the children are
  // read also bounds the recursion.
  if (depth > kMaxObjectDepth)
    j.fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  j.onlyKeys({"name", "tag", "active", "position", "euler", "scale", "collider", "renderer", "text",
              "screen_text", "text_by_input", "animator", "audio", "rigidbody", "camera", "layout",
              "components", "children", "front"});
  ObjectDef o;
  o.where = j.where();
  o.name = j["name"].name();
  if (j.has("tag")) o.tag = j["tag"].name();
  j.optional("active", o.active);
  j.optional("front", o.front);
  j.optional("position", o.position);
  j.optional("euler", o.euler);
  j.optional("scale", o.scale);
  if (j.has("collider")) o.collider = collider(j["collider"]);
  if (j.has("renderer")) o.renderer = renderer(j["renderer"]);
  if (j.has("text") && j.has("screen_text")) j.fail("an object has one text label");
  if (j.has("text") || j.has("screen_text")) {
    o.text.emplace();
    // The flag is set first because the next line uses it to choose which key to read.
    o.text->screen = j.has("screen_text");
    o.text->text = j[o.text->screen ? "screen_text" : "text"].text();
  }
  if (j.has("text_by_input")) {
    if (!o.text) j["text_by_input"].fail("only a text label has other words for other inputs");
    textByInput(j["text_by_input"], *o.text);
  }
  if (j.has("animator")) {
    const JsonReader a = j["animator"];
    // `true` gives a default animator, `false` the same as leaving the key out, and an object is
    // validated in full before makeAnimator reads it.
    if (a.json().is_boolean()) {
      if (a.boolean()) o.animator = Animator{};
    } else if (a.json().is_object()) {
      validateAnimator(a.json(), a.where(), &registry_);
      o.animator = makeAnimator(a.json());
    } else {
      a.fail("expected true or an object");
    }
  }
  j.optional("audio", o.audio);
  if (j.has("rigidbody")) {
    const JsonReader r = j["rigidbody"];
    r.onlyKeys({"mass", "gravity", "angular_drag", "drag"});
    physics::Body b;
    r.optional("mass", b.mass);
    r.optional("gravity", b.gravity);
    r.optional("angular_drag", b.angularDrag);
    r.optional("drag", b.drag);
    o.rigidbody = b;
  }
  if (j.has("camera")) {
    const JsonReader c = j["camera"];
    c.onlyKeys({"fov", "min_aspect"});
    Camera cam;
    c.optional("fov", cam.fov);
    c.optional("min_aspect", cam.minAspect);
    // Written as a negated range so that a NaN would fail as well; 0 and 100 themselves are
    // refused.
    if (!(cam.minAspect > 0.0f && cam.minAspect < 100.0f))
      c["min_aspect"].fail("expected a width over height above 0");
    o.camera = cam;
  }
  // Must follow position, scale and text, since the layout is read with their parsed values.
  if (j.has("layout")) o.layout = readLayout(j["layout"], o.position, o.scale, o.text && o.text->screen);
  if (j.has("components"))
    j["components"].eachElement(
        [&](std::size_t, const JsonReader& c) { o.components.push_back(component(c.object(), registry_)); });
  if (j.has("children"))
    j["children"].eachElement(
        [&](std::size_t, const JsonReader& c) { o.children.push_back(parseObject(c, depth + 1)); });
  return o;
}

// The scene is built apart and stored only after every check has passed, so a throw leaves the
// library's scenes as they were.
void SceneLibrary::addScene(const std::string& name, const Json& json, const std::string& where) {
  const JsonReader j(json, where);
  j.onlyKeys({"objects", "templates", "render", "autopilot_start", "keyboard"});
  auto scene = std::make_unique<SceneDef>();
  scene->name = name;
  scene->where = where;
  if (j.has("render")) scene->render = renderSettings(j["render"]);
  if (j.has("keyboard")) scene->keyboard = keyboardSettings(j["keyboard"]);
  j.optional("autopilot_start", scene->autopilotStart);
  if (j.has("objects"))
    j["objects"].eachElement(
        [&](std::size_t, const JsonReader& o) { scene->objects.push_back(parseObject(o, 1)); });
  if (j.has("templates"))
    j["templates"].eachElement([&](std::size_t, const JsonReader& o) {
      auto p = std::make_unique<Prefab>();
      p->root = parseObject(o, 1);
      p->name = p->root.name;
      scene->templates.push_back(std::move(p));
    });
  checkReferences(*scene);
  namesValid_ = false;
  // A replaced scene keeps its old place in the order. The assignment below destroys the former
  // SceneDef, and with it any pointer that scene() gave out for it.
  if (!scenes_.count(name)) order_.push_back(name);
  scenes_[name] = std::move(scene);
}

// Runs once the whole scene is parsed, so a field may name an object or template that comes later
// in the file.
void SceneLibrary::checkReferences(const SceneDef& scene) const {
  std::set<std::string> sceneNames;
  for (const ObjectDef& o : scene.objects) collectNames(o, sceneNames);
  if (const std::string& k = scene.keyboard.spacePresses; !k.empty() && !sceneNames.count(k))
    throw SceneError(scene.where + ".keyboard.space_presses", "no object named \"" + k + "\" in this scene");
  // `local` holds the names inside the tree being checked. An object reference may point there or
  // to the scene's own objects, so a template can refer to its own children but not to those of
  // another template.
  auto checkTree = [&](const ObjectDef& root, const std::set<std::string>& local) {
    std::vector<const ObjectDef*> stack{&root};
    while (!stack.empty()) {
      const ObjectDef* o = stack.back();
      stack.pop_back();
      for (const ComponentDef& c : o->components)
        for (const auto& [f, v] : c.values) {
          std::vector<const Json*> names;
          // An array field is checked element by element, a plain one as a list of one, so both
          // share the loop below.
          if (f->array)
            for (const Json& e : v) names.push_back(&e);
          else
            names.push_back(&v);
          for (const Json* n : names) {
            // Values that are not strings name nothing to look up.
            if (!n->is_string()) continue;
            const std::string s = n->get<std::string>();
            const std::string w = c.where + "." + f->name;
            if (f->kind == FieldKind::Object && !local.count(s) && !sceneNames.count(s))
              throw SceneError(w, "no object named \"" + s + "\" in this scene");
            // The scene's templates are tried first, then the resources, which is why resources
            // have to be added before the scenes that use them.
            if (f->kind == FieldKind::Template && !scene.findTemplate(s) && !resource(s))
              throw SceneError(w, "no template named \"" + s + "\"");
          }
        }
      for (const ObjectDef& ch : o->children) stack.push_back(&ch);
    }
  };
  for (const ObjectDef& o : scene.objects) checkTree(o, sceneNames);
  for (const auto& t : scene.templates) {
    // A fresh set for each template keeps its inner names out of reach of the others.
    std::set<std::string> local;
    collectNames(t->root, local);
    checkTree(t->root, local);
  }
}

void SceneLibrary::addResource(const std::string& path, const Json& json, const std::string& where) {
  auto p = std::make_unique<Prefab>();
  p->name = path;
  p->root = parseObject(JsonReader(json, where), 1);
  // Done after parsing, so the file's own root name is still required but then dropped: for
  // coinblast.json the root becomes "coinblast", and knowsObject reports that name.
  p->root.name = path; // instances are named by the path they were loaded from
  resources_[path] = std::move(p);
  namesValid_ = false;
}

// A missing directory is skipped without an error, while a bad file throws and leaves whatever was
// loaded before it in place.
void SceneLibrary::loadGameAssets(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  const fs::path resources = fs::path(assetsDir) / "resources";
  if (fs::is_directory(resources)) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(resources))
      if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the load order, and so sceneNames(),
    // the same on every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) addResource(f.stem().string(), readJsonFile(f.string()), f.string());
  }
  const fs::path scenes = fs::path(assetsDir) / "scenes";
  if (fs::is_directory(scenes)) {
    std::vector<fs::path> files;
    // build.json sits among the scenes but holds only a list of their names.
    for (const auto& e : fs::directory_iterator(scenes))
      if (e.path().extension() == ".json" && e.path().filename() != "build.json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) addScene(f.stem().string(), readJsonFile(f.string()), f.string());
    const fs::path order = scenes / "build.json";
    if (fs::exists(order)) {
      const Json b = readJsonFile(order.string());
      JsonReader(b, order.string()).eachElement([&](std::size_t, const JsonReader& n) {
        // All scene files are loaded by now, so a name not found here has no scene. Names are
        // appended to `build`, which is not cleared first.
        if (!scene(n.name())) n.fail("unknown scene \"" + n.text() + "\"");
        build.push_back(n.text());
      });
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

std::string SceneLibrary::autopilotStart() const {
  for (const std::string& n : build)
    if (scene(n) && scene(n)->autopilotStart) return n;
  // The map is sorted by name, so scenes outside the build order are tried alphabetically.
  for (const auto& [n, s] : scenes_)
    if (s->autopilotStart) return n;
  return "";
}

// Gives a position counted from 0, or -1 for a scene that is not in the build order; a name listed
// twice gives its first place.
int SceneLibrary::buildIndex(const std::string& name) const {
  auto it = std::find(build.begin(), build.end(), name);
  return it == build.end() ? -1 : static_cast<int>(it - build.begin());
}

bool SceneLibrary::knowsObject(const std::string& name) const {
  // The set is rebuilt on the first question after addScene or addResource cleared the flag.
  // Starting from empty drops the names of replaced scenes. This const method may therefore write
  // to its cache.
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
