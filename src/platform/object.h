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
  // Per clip of `clips`, in their order: where its timeline is and the weight
  // of its blended pose, while it has them.
  struct ClipState {
    std::optional<float> time, weight;
    // The entries of floats and bools that the clip's rate and gate name,
    // once found (entries are never erased). A copy of the controller
    // copies the maps, so a copied state looks them up again.
    template <class T> struct Entry {
      const T* value = nullptr;
      Entry() = default;
      Entry(const Entry&) {}
      Entry& operator=(const Entry&) {
        value = nullptr;
        return *this;
      }
    };
    Entry<float> rate;
    Entry<bool> when;
  };
  std::vector<ClipState> clipStates;
};

struct AudioSource {
  std::string clip;
  bool playing = false;
  bool loop = false;
};

struct Camera {
  float fov = 60.0f; // vertical, degrees, on a screen at least minAspect wide
  // The narrowest screen (width over height) the view is made for: on a
  // narrower one (a phone held upright) it widens upward and downward instead
  // of showing less across, so that across it shows what a screen of this
  // shape shows.
  float minAspect = 4.0f / 3.0f;
  // The tangent of half the vertical view on a screen of this aspect.
  float halfViewTangent(float aspect) const {
    return std::tan(glm::radians(fov) * 0.5f) * std::max(1.0f, minAspect / std::max(aspect, 1e-6f));
  }
};

struct Layout;

struct GameObject {
  std::string name;
  std::string tag = "Untagged";
  bool keepAlive = false;
  bool front = false;      // it and its children are drawn in front of the rest (a HUD, a panel)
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
  // How it keeps to the screen (platform/layout.h); none: where it is put.
  std::shared_ptr<const Layout> layout;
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
