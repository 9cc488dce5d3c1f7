#pragma once
// Trigger colliders and rigid bodies, on Bullet. The engine owns objects; this
// layer knows colliders only by an opaque key and never calls back into the
// engine: overlaps are collected into a list that the engine dispatches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velora::physics {

using Key = std::uint64_t;

// Pairs of colliders that a trigger world tracks at most: Bullet keeps a pair
// entry for each pair whose bounds meet, and contact state (about a kilobyte)
// for each pair that the narrowphase looks at. Pairs past the limit are refused
// (pairLimitReached()); none of them is ever reported as overlapping.
constexpr std::size_t kMaxPairs = 200'000;

// World placement of a collider's object: position, rotation and the lossy
// (world) scale that stretches the shape.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// A box (full size along each local axis) or a sphere, offset by center in the
// object's local space.
struct Shape {
  bool sphere = false;
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  glm::vec3 center{0.0f};
};

class TriggerWorld {
public:
  TriggerWorld();
  ~TriggerWorld();
  TriggerWorld(const TriggerWorld&) = delete;
  TriggerWorld& operator=(const TriggerWorld&) = delete;

  void add(Key key, const Shape& shape);
  // Whether anything hears of this collider's contacts (its object has a
  // contact handler); true from add() on. A pair of two colliders that nobody
  // hears is never tracked, so it costs neither narrowphase nor memory.
  void setListening(Key key, bool listening);
  void remove(Key key);
  bool contains(Key key) const;
  // Moves a collider and says whether it takes part (its object is active in
  // the scene and its collider enabled). A collider that does not take part
  // overlaps nothing and is never hit by a ray.
  void update(Key key, const Pose& pose, bool live);
  // The same as an update that is not live: the collider keeps its old pose
  // until an update gives it a new one, which one that takes part again does.
  void takeOut(Key key);
  // Runs the broadphase and narrowphase. Returns the pairs that overlap now
  // and did not at the previous call (each pair once, in no defined order),
  // valid until the next call.
  const std::vector<std::pair<Key, Key>>& detect();
  // Nearest live collider hit by the ray, if any.
  std::optional<Key> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const;
  std::size_t size() const;
  // True once a pair was refused because kMaxPairs pairs were tracked.
  bool pairLimitReached() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A rigid body's state. Forces and torques added between two steps are
// applied by the next step as continuous (per-second) amounts.
struct Body {
  float mass = 1.0f;
  bool gravity = false;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};
  glm::vec3 pendingForce{0.0f};
  glm::vec3 pendingTorque{0.0f};
  // What the last step applied.
  glm::vec3 lastForce{0.0f};
  glm::vec3 lastTorque{0.0f};
};

// One fixed step of a body: applies and clears the pending force and torque
// (recording them as last*), gravity (-9.81 on y) when on, drag and angular
// drag, and moves the pose (position and rotation; scale untouched).
void integrate(Body& body, Pose& pose, float dt);

} // namespace velora::physics
