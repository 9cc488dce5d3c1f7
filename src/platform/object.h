#pragma once
// An object of a scene and its optional parts.
#include <algorithm>
#include <cmath>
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

// An object's placement relative to its parent. Only the World changes it:
// it keeps each object's world placement until the object or one above it
// moves, so a frame works each one out once, not on every question.
class Transform {
public:
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  ObjectId parent() const { return parent_; }
  const std::vector<ObjectId>& children() const { return children_; }

private:
  friend class World;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  ObjectId parent_;
  std::vector<ObjectId> children_;
  // What the World keeps, bits of World::Kept; below_: this object or one
  // under it keeps something (so a move need not walk a subtree keeping nothing).
  mutable std::uint8_t kept_ = 0;
  mutable bool below_ = false;
  mutable glm::mat4 toWorld_{1.0f};
  mutable Vec3 position_{0.0f};
  mutable Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 scale_{1.0f};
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

// The scenes are laid out for screens at least as wide as 4:3. A narrower
// screen (a phone held upright) sees more above and below instead of less
// across, so that across it still sees what a 4:3 screen shows.
inline constexpr float kNarrowestLayout = 4.0f / 3.0f;

struct Camera {
  float fov = 60.0f; // vertical, degrees, on a screen at least kNarrowestLayout wide
  // The tangent of half the vertical view on a screen of this aspect (width
  // over height).
  float halfViewTangent(float aspect) const {
    return std::tan(glm::radians(fov) * 0.5f) * std::max(1.0f, kNarrowestLayout / std::max(aspect, 1e-6f));
  }
};

struct GameObject {
  std::string name;
  std::string tag = "Untagged";
  bool keepAlive = false;
  bool front = false; // it and its children are drawn in front of the rest (a HUD, a panel)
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

  bool activeSelf() const { return activeSelf_; }

private:
  friend class World;
  bool activeSelf_ = true; // changed through World::setActive
  // Whether it is active in the scene, as the World last worked it out; kept
  // like a Transform's world placement.
  mutable bool activeKept_ = false, activeBelow_ = false, activeInScene_ = false;
};

} // namespace velora
