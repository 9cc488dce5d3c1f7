#pragma once
// The live objects: slots with generations, the hierarchy, world transforms,
// lookup by name in scene order.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace velora {

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  ObjectId create(const std::string& name);
  GameObject* get(ObjectId id) {
    if (!id || id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation || s.destroyed || !s.object) return nullptr;
    return s.object.get();
  }
  const GameObject* get(ObjectId id) const { return const_cast<World*>(this)->get(id); }
  bool alive(ObjectId id) const { return get(id) != nullptr; }

  // First live object of that name, in scene order then creation order.
  ObjectId find(const std::string& name) const;
  std::size_t count(const std::string& name) const;
  // Every live object, in scene order.
  const std::vector<ObjectId>& objects() const { return order_; }

  void setParent(ObjectId child, ObjectId parent);
  bool activeInScene(ObjectId id) const {
    const GameObject* o = get(id);
    if (!o) return false;
    return o->activeKept_ ? o->activeInScene_ : workOutActive(*o);
  }

  // An object's own placement and activity change only through these, which
  // let go of what is kept for it and the objects under it.
  void setLocalPosition(GameObject& o, const Vec3& p);
  void setLocalRotation(GameObject& o, const Quat& q);
  void setLocalScale(GameObject& o, const Vec3& s);
  void setActive(GameObject& o, bool active);
  // Counts the changes that may have changed the activity in the scene of an
  // object that activeInScene() was asked about (its own, a parent's, a new
  // parent): until it moves, every answer given stands.
  std::uint64_t activityChanges() const { return activityChanges_; }

  // A mark on an object's world placement that a move of it or of an object
  // above it takes away: the engine marks a collider whose placement the
  // physics layer has, and hands over only the placements of those that moved.
  bool synced(const GameObject& o) const { return o.transform.kept_ & kSynced; }
  void setSynced(const GameObject& o, bool synced) const;

  Vec3 position(ObjectId id) const;
  Quat rotation(ObjectId id) const;
  Vec3 lossyScale(ObjectId id) const;
  glm::mat4 localToWorld(ObjectId id) const;
  void setPosition(ObjectId id, const Vec3& p);
  void setRotation(ObjectId id, const Quat& q);

  // Marks an object and its children destroyed; the caller removes them with
  // collect() at a safe point. Returns every object marked, parents first,
  // until the next call; the pointers stay valid until collect().
  const std::vector<std::pair<ObjectId, GameObject*>>& markDestroyed(ObjectId id);
  // Frees the slots of destroyed objects; their ids read as empty from now on.
  void collect();

private:
  // What a Transform keeps of its world placement.
  enum Kept : std::uint8_t { kToWorld = 1, kPosition = 2, kRotation = 4, kScale = 8, kSynced = 16 };
  void placementChanged(const GameObject& o);
  void activityChanged(const GameObject& o);
  // Marks o and the objects above it as having something kept below them.
  void keptUnder(const GameObject& o) const;
  void activeKeptUnder(const GameObject& o) const;
  bool workOutActive(const GameObject& o) const;

  struct Slot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
    // Marked destroyed, until collect(): kept in the slot, so that a look-up
    // of a destroyed object (the lists filtered after a kill) reads no object.
    bool destroyed = false;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<ObjectId> order_;
  std::unordered_map<std::string, std::vector<ObjectId>> byName_;
  std::uint64_t nextOrder_ = 1;
  bool pendingCollect_ = false;
  std::uint64_t activityChanges_ = 0;
  // Kept between calls to spare the allocations: forgetting a subtree, the
  // objects marked destroyed, and collect()'s lists.
  std::vector<const GameObject*> walk_;
  std::vector<std::pair<ObjectId, GameObject*>> marked_;
  std::vector<ObjectId> survivors_, dead_, parents_;
  std::vector<const std::string*> deadNames_;
};

} // namespace velora
