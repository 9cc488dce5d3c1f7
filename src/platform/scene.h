#pragma once
// Scenes and object templates as the JSON files describe them, parsed and
// checked once, then instantiated by the engine as often as asked.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/json_read.h"
#include "platform/object.h"

namespace velora {

struct ComponentType;
struct FieldInfo;
class ComponentRegistry;

// A scene file problem, with the place in the file (a path like
// scenes.Game.objects[2].components[0].finalscreen).
using SceneError = JsonError;

// Objects nest at most this deep: an object and 63 generations of children.
constexpr int kMaxObjectDepth = 64;

struct ComponentDef {
  const ComponentType* type = nullptr;
  std::vector<std::pair<const FieldInfo*, Json>> values;
  std::string where;
};

struct ObjectDef {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  bool front = false; // drawn in front of the rest, with its children
  Vec3 position{0.0f}, euler{0.0f}, scale{1.0f};
  std::optional<Collider> collider;
  std::optional<Renderer> renderer;
  std::optional<TextLabel> text;
  std::optional<Animator> animator; // read once: each object made from this copies it
  bool audio = false;
  std::optional<physics::Body> rigidbody;
  std::optional<Camera> camera;
  std::shared_ptr<const Layout> layout;
  std::vector<ComponentDef> components;
  std::vector<ObjectDef> children;
  std::string where;
};

struct Prefab {
  std::string name;
  ObjectDef root;
};

// How a scene looks beyond its objects' parts. A scene file may set them
// ("render"); each scene load starts from the scene's, and a component may
// change them while its scene runs.
struct RenderSettings {
  // Linear fog into the sky: none up to fogStart, full at fogEnd (distances
  // from the camera; an end at or before the start is a hard edge there).
  float fogStart = 380.0f;
  float fogEnd = 950.0f;
  // Drawn side by side for the two eyes of a headset.
  bool sideBySide = false;
};

// What the keyboard does in a scene besides what its components read. A
// scene file may set it ("keyboard").
struct KeyboardSettings {
  // The arrows that move the front-end's highlight over the buttons; any
  // other is the scene's own (the hangar steps its jets on Left and Right).
  std::array<bool, 4> highlightArrows{true, true, true, true}; // by Key
  // An object that Space, and Enter with nothing highlighted, press here in
  // place of the remote button; "" for none.
  std::string spacePresses;
  bool highlights(Key arrow) const { return highlightArrows[static_cast<std::size_t>(arrow)]; }
};

struct SceneDef {
  std::string name;
  std::string where; // its file, for messages
  RenderSettings render;
  KeyboardSettings keyboard;
  // The scene that `velora --autopilot` starts in.
  bool autopilotStart = false;
  std::vector<ObjectDef> objects;
  std::vector<std::unique_ptr<Prefab>> templates;
  const Prefab* findTemplate(const std::string& name) const;
};

class SceneLibrary {
public:
  explicit SceneLibrary(const ComponentRegistry& registry) : registry_(registry) {}
  // The component types that scenes may name.
  const ComponentRegistry& registry() const { return registry_; }

  // Parses and checks a scene; replaces a scene of the same name. Throws SceneError.
  void addScene(const std::string& name, const Json& json, const std::string& where);
  // A template loaded by resource path (e.g. "coinblast").
  void addResource(const std::string& path, const Json& json, const std::string& where);
  // Reads assets/scenes/*.json, assets/resources/*.json and the build order.
  void loadGameAssets(const std::string& assetsDir);

  const SceneDef* scene(const std::string& name) const;
  // The first scene, in the build order and then by name, that is marked as
  // the autopilot's start; "" when none is.
  std::string autopilotStart() const;
  const Prefab* resource(const std::string& path) const;
  std::vector<std::string> build;
  int buildIndex(const std::string& name) const;
  const std::vector<std::string>& sceneNames() const { return order_; }
  // Every object name that any scene, template or resource declares.
  bool knowsObject(const std::string& name) const;

private:
  ObjectDef parseObject(const JsonReader& j, int depth) const;
  void checkReferences(const SceneDef& scene) const;
  const ComponentRegistry& registry_;
  std::map<std::string, std::unique_ptr<SceneDef>> scenes_;
  std::vector<std::string> order_;
  std::map<std::string, std::unique_ptr<Prefab>> resources_;
  mutable std::set<std::string> knownNames_;
  mutable bool namesValid_ = false;
};

} // namespace velora
