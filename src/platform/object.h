#pragma once
// An object of a scene and its optional parts.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace velora {

class Component;
struct AnimationClipSet;

struct Transform {
  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};
  ObjectId parent;
  std::vector<ObjectId> children;
};

struct Collider {
  physics::Shape shape;
  bool enabled = true;
};

struct Renderer {
  std::string mesh;
  Color color{1.0f};
  glm::vec2 textureOffset{0.0f};
  bool enabled = true;
};

struct TextLabel {
  std::string text;
  bool screen = false; // a screen label rather than a 3D one
  // The scene's text worded for a keyboard and mouse or for a controller (the
  // scene's own words are for touch); empty where the text has no other
  // wording. Only what is drawn changes, and only while the text is still the
  // scene's: a component that writes the text writes what every input reads.
  std::string sceneText, keyboardMouse, controller;
  const std::string& shown(InputKind kind) const {
    const std::string& other = kind == InputKind::Controller ? controller : keyboardMouse;
    return kind == InputKind::Touch || other.empty() || text != sceneText ? text : other;
  }
};

struct Animator {
  std::map<std::string, float> floats;
  std::map<std::string, bool> bools;
  // Clip playback state, owned by the animation stepper.
  std::shared_ptr<const AnimationClipSet> clips;
  std::map<std::string, float> clipTime;
};

struct AudioSource {
  std::string clip;
  bool playing = false;
  bool loop = false;
};

struct Camera {
  float fov = 60.0f; // vertical, degrees, on a screen at least minAspect wide
  // The narrowest screen (width over height) the view is made for: on a
  // narrower one it widens upward and downward instead of showing less
  // across, so that across it shows what a screen of this shape shows.
  float minAspect = 4.0f / 3.0f;
};

struct GameObject {
  std::string name;
  std::string tag = "Untagged";
  bool activeSelf = true;
  bool keepAlive = false;
  bool destroyed = false;
  bool joining = false;    // instantiated, joins the scene (and physics) at the end of the frame
  std::uint64_t order = 0; // scene order, then creation order
  Transform transform;
  std::optional<Collider> collider;
  std::optional<Renderer> renderer;
  std::optional<TextLabel> text;
  std::optional<Animator> animator;
  std::optional<AudioSource> audio;
  std::optional<physics::Body> rigidbody;
  std::optional<Camera> camera;
  std::vector<std::unique_ptr<Component>> components;
};

} // namespace velora
