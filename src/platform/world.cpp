/*
 * Keeps the scene's objects in reusable slots and works out their world placement and activity
 * only when asked. An answer is kept on the object itself, and the objects above it are marked as
 * having something kept below; a change follows those marks down and lets go of what went stale.
 * So a write to a local placement, a parent link or an active flag has to go with
 * placementChanged() or activityChanged(). Destroying takes two steps: markDestroyed() hides
 * objects from get() at once, and collect() later cleans the lists and frees the slots for
 * create().
 */
#include "platform/world.h"

#include <algorithm>

#include "platform/component.h"

namespace velora {

World::World() = default;
World::~World() = default;

// A reused slot already had its generation raised by collect(), so ids of its former object don't
// match. Scene order comes from order_, not from the index: an object put in freed slot 0 still
// goes last.
ObjectId World::create(const std::string& name) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<GameObject>();
  slot.object->name = name;
  slot.object->order = nextOrder_++;
  const ObjectId id{index, slot.generation};
  order_.push_back(id);
  byName_[name].push_back(id);
  return id;
}

ObjectId World::find(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return {};
  for (ObjectId id : it->second)
    if (get(id)) return id;
  return {};
}

std::size_t World::count(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(it->second.begin(), it->second.end(), [&](ObjectId id) { return get(id) != nullptr; }));
}

// The local placement stays as it is, so the child moves in the world with its new parent. A dead
// or empty parent makes it a root. The parent must not be the child or lie under it: the walks up
// the parents end only at an object without one.
void World::setParent(ObjectId child, ObjectId parent) {
  GameObject* c = get(child);
  if (!c) return;
  // The child's marks have to be gone before it is linked: a marked child under an unmarked parent
  // would be missed when that parent moves.
  placementChanged(*c);
  activityChanged(*c);
  if (GameObject* old = get(c->transform.parent_)) {
    auto& ch = old->transform.children_;
    ch.erase(std::remove(ch.begin(), ch.end(), child), ch.end());
  }
  c->transform.parent_ = {};
  if (GameObject* p = get(parent)) {
    c->transform.parent_ = parent;
    p->transform.children_.push_back(child);
  }
}

namespace {

// Lets go of what is kept for o and the objects under it. Only subtrees that
// keep something are walked, so moving an object again and again before
// anything asks where it is costs nothing more.
template <class Below, class Forget>
void forgetBelow(const World& world, const GameObject& root, std::vector<const GameObject*>& stack,
                 Below below, Forget forget) {
  // A mark on an object implies marks on all those above it, so an unmarked root has nothing kept
  // anywhere below.
  if (!below(root)) return;
  stack.clear();
  stack.push_back(&root);
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    below(*o) = false;
    forget(*o);
    for (ObjectId c : o->transform.children())
      if (const GameObject* child = world.get(c); child && below(*child)) stack.push_back(child);
  }
}

} // namespace

void World::placementChanged(const GameObject& o) {
  forgetBelow(
      *this, o, walk_, [](const GameObject& g) -> bool& { return g.transform.below_; },
      [](const GameObject& g) { g.transform.kept_ = 0; });
}

void World::activityChanged(const GameObject& o) {
  // Where nothing below o keeps its activity, nobody has asked for it since
  // it was last worked out: the change is news to no one.
  if (o.activeBelow_) ++activityChanges_;
  // Comes after the test above, because the walk clears activeBelow_ on o.
  forgetBelow(
      *this, o, walk_, [](const GameObject& g) -> bool& { return g.activeBelow_; },
      [](const GameObject& g) { g.activeKept_ = false; });
}

void World::keptUnder(const GameObject& o) const {
  // Stops at the first marked object, since everything above it is marked already.
  for (const GameObject* a = &o; a && !a->transform.below_; a = get(a->transform.parent_))
    a->transform.below_ = true;
}

void World::activeKeptUnder(const GameObject& o) const {
  for (const GameObject* a = &o; a && !a->activeBelow_; a = get(a->transform.parent_)) a->activeBelow_ = true;
}

void World::setSynced(const GameObject& o, bool synced) const {
  if (!synced) {
    // The marks above stay, which costs a needless walk at most.
    o.transform.kept_ &= static_cast<std::uint8_t>(~kSynced);
    return;
  }
  o.transform.kept_ |= kSynced;
  keptUnder(o);
}

void World::setLocalPosition(GameObject& o, const Vec3& p) {
  placementChanged(o);
  o.transform.localPosition_ = p;
}

void World::setLocalRotation(GameObject& o, const Quat& q) {
  placementChanged(o);
  o.transform.localRotation_ = q;
}

void World::setLocalScale(GameObject& o, const Vec3& s) {
  placementChanged(o);
  o.transform.localScale_ = s;
}

void World::setActive(GameObject& o, bool active) {
  if (o.activeSelf_ == active) return;
  activityChanged(o);
  o.activeSelf_ = active;
}

bool World::workOutActive(const GameObject& self) const {
  bool active = true;
  // Ends at the first inactive object or past the root. The answer is kept for the object asked
  // about; those above get just the mark.
  for (const GameObject* o = &self; o && active; o = get(o->transform.parent_)) active = o->activeSelf_;
  self.activeInScene_ = active;
  self.activeKept_ = true;
  activeKeptUnder(self);
  return active;
}

// Each parent's matrix goes on the left, so a level scales first, then turns, then moves. A child
// at x 1 under a root at x 10 with scale 2 ends at 10 + 2 * 1 = 12.
glm::mat4 World::localToWorld(ObjectId id) const {
  const GameObject* self = get(id);
  if (!self) return glm::mat4(1.0f);
  const Transform& kept = self->transform;
  if (kept.kept_ & kToWorld) return kept.toWorld_;
  glm::mat4 m(1.0f);
  for (const GameObject* o = self; o; o = get(o->transform.parent_)) {
    const Transform& t = o->transform;
    glm::mat4 local = glm::mat4_cast(t.localRotation_);
    local[0] *= t.localScale_.x;
    local[1] *= t.localScale_.y;
    local[2] *= t.localScale_.z;
    local[3] = glm::vec4(t.localPosition_, 1.0f);
    m = local * m;
  }
  kept.toWorld_ = m;
  kept.kept_ |= kToWorld;
  keptUnder(*self);
  return m;
}

Vec3 World::position(ObjectId id) const {
  const GameObject* o = get(id);
  if (!o) return Vec3(0.0f);
  const Transform& t = o->transform;
  if (!get(t.parent_)) return t.localPosition_;
  if (t.kept_ & kPosition) return t.position_;
  // Uses the parent's matrix rather than the object's own, so siblings share the one kept on the
  // parent.
  t.position_ = Vec3(localToWorld(t.parent_) * glm::vec4(t.localPosition_, 1.0f));
  t.kept_ |= kPosition;
  keptUnder(*o);
  return t.position_;
}

Quat World::rotation(ObjectId id) const {
  const GameObject* self = get(id);
  if (!self) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Transform& t = self->transform;
  if (t.kept_ & kRotation) return t.rotation_;
  Quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const GameObject* o = self; o; o = get(o->transform.parent_)) q = o->transform.localRotation_ * q;
  t.rotation_ = q;
  t.kept_ |= kRotation;
  keptUnder(*self);
  return q;
}

Vec3 World::lossyScale(ObjectId id) const {
  const GameObject* self = get(id);
  if (!self) return Vec3(1.0f);
  const Transform& t = self->transform;
  if (t.kept_ & kScale) return t.scale_;
  Vec3 s(1.0f);
  // Rotations are left out: a child turned 90 degrees about z under a parent scaled (2, 1, 1)
  // reads 2 for x, though its x axis lies along the parent's unscaled y.
  for (const GameObject* o = self; o; o = get(o->transform.parent_)) s *= o->transform.localScale_;
  t.scale_ = s;
  t.kept_ |= kScale;
  keptUnder(*self);
  return s;
}

void World::setPosition(ObjectId id, const Vec3& p) {
  GameObject* o = get(id);
  if (!o) return;
  if (!get(o->transform.parent_)) {
    setLocalPosition(*o, p);
    return;
  }
  // Undoes the parent's matrix: with the parent at x 10 and scale 2, world x 12 becomes local (12
  // - 10) / 2 = 1. No scale above the object may be 0, or there is no inverse.
  setLocalPosition(*o, Vec3(glm::inverse(localToWorld(o->transform.parent_)) * glm::vec4(p, 1.0f)));
}

void World::setRotation(ObjectId id, const Quat& q) {
  GameObject* o = get(id);
  if (!o) return;
  setLocalRotation(*o, glm::normalize(glm::inverse(rotation(o->transform.parent_)) * q));
}

const std::vector<std::pair<ObjectId, GameObject*>>& World::markDestroyed(ObjectId id) {
  std::vector<std::pair<ObjectId, GameObject*>>& marked = marked_;
  marked.clear();
  if (GameObject* root = get(id)) marked.emplace_back(id, root);
  // The list grows while it is read, hence the index. Children marked by an earlier call are left
  // out, as get() no longer finds them.
  for (std::size_t i = 0; i < marked.size(); ++i)
    for (ObjectId c : marked[i].second->transform.children_)
      if (GameObject* child = get(c)) marked.emplace_back(c, child);
  for (auto& [m, o] : marked) slots_[m.index].destroyed = true;
  if (!marked.empty()) pendingCollect_ = true;
  return marked;
}

void World::collect() {
  if (!pendingCollect_) return;
  pendingCollect_ = false;
  // Each name list and child list is filtered once, however many of its
  // entries went: one by one, destroying 20,000 "coin"s would take 20,000^2 steps.
  auto gone = [&](ObjectId id) { return !get(id); };
  std::vector<ObjectId>&survivors = survivors_, &dead = dead_, &parents = parents_;
  std::vector<const std::string*>& names = deadNames_;
  survivors.clear();
  dead.clear();
  parents.clear();
  names.clear();
  survivors.reserve(order_.size());
  for (ObjectId id : order_) {
    if (!slots_[id.index].destroyed) {
      survivors.push_back(id);
      continue;
    }
    const GameObject& o = *slots_[id.index].object;
    dead.push_back(id);
    names.push_back(&o.name);
    if (get(o.transform.parent_)) parents.push_back(o.transform.parent_);
  }
  std::sort(parents.begin(), parents.end(), [](ObjectId a, ObjectId b) { return a.index < b.index; });
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (ObjectId p : parents) std::erase_if(get(p)->transform.children_, gone);
  std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string* a, const std::string* b) { return *a == *b; }),
              names.end());
  // The list is looked up by the object's present name, which has to be the one create() filed it
  // under.
  for (const std::string* n : names) std::erase_if(byName_[*n], gone);
  // Objects go last: names points into them, and gone() needs destroyed still set while the lists
  // are filtered.
  for (ObjectId id : dead) {
    Slot& s = slots_[id.index];
    s.object.reset();
    s.destroyed = false;
    // With destroyed cleared, the new generation is what keeps old ids from matching the slot's
    // next object. A wrap to 0 is skipped, as slots start at 1.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
  }
  order_.swap(survivors);
}

} // namespace velora
