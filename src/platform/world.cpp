/*
 * Keeps game objects in reusable slots addressed by index plus generation, so an id kept after its
 * object is gone resolves to null and not to the slot's next tenant. Lookups and transforms go
 * through get(), which also hides objects already marked destroyed. Destruction takes two steps:
 * markDestroyed() flags a subtree, and collect() later frees the slots and purges the order, name
 * and child lists. World transforms are not cached; each call walks up the parent links.
 */
#include "platform/world.h"

#include <algorithm>

#include "platform/component.h"

namespace velora {

World::World() = default;
World::~World() = default;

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
  // The name index is filled only here. collect() finds the list again through the object's name
  // field, so that field must keep the name given at creation.
  byName_[name].push_back(id);
  return id;
}

GameObject* World::get(ObjectId id) {
  if (!id || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  if (s.generation != id.generation || !s.object || s.object->destroyed) return nullptr;
  return s.object.get();
}

const GameObject* World::get(ObjectId id) const { return const_cast<World*>(this)->get(id); }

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

// The local transform is left as it is, so the object moves in world space when its parent
// changes. An empty or dead parent makes it a root. The parent must not be the child or one of its
// descendants, because the upward walks end only at a root.
void World::setParent(ObjectId child, ObjectId parent) {
  GameObject* c = get(child);
  if (!c) return;
  if (GameObject* old = get(c->transform.parent)) {
    auto& ch = old->transform.children;
    ch.erase(std::remove(ch.begin(), ch.end(), child), ch.end());
  }
  c->transform.parent = {};
  if (GameObject* p = get(parent)) {
    c->transform.parent = parent;
    p->transform.children.push_back(child);
  }
}

bool World::activeInScene(ObjectId id) const {
  for (const GameObject* o = get(id); o; o = get(o->transform.parent))
    if (!o->activeSelf) return false;
  // The loop also ends at once for a dead id, so this tells that case from a chain of active
  // objects.
  return get(id) != nullptr;
}

glm::mat4 World::localToWorld(ObjectId id) const {
  glm::mat4 m(1.0f);
  for (const GameObject* o = get(id); o; o = get(o->transform.parent)) {
    const Transform& t = o->transform;
    glm::mat4 local = glm::mat4_cast(t.localRotation);
    local[0] *= t.localScale.x;
    local[1] *= t.localScale.y;
    local[2] *= t.localScale.z;
    local[3] = glm::vec4(t.localPosition, 1.0f);
    // Each ancestor is applied from the left, giving root * ... * parent * own; a dead id yields
    // the identity.
    m = local * m;
  }
  return m;
}

Vec3 World::position(ObjectId id) const {
  const GameObject* o = get(id);
  if (!o) return Vec3(0.0f);
  if (!get(o->transform.parent)) return o->transform.localPosition;
  return Vec3(localToWorld(o->transform.parent) * glm::vec4(o->transform.localPosition, 1.0f));
}

Quat World::rotation(ObjectId id) const {
  Quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const GameObject* o = get(id); o; o = get(o->transform.parent)) q = o->transform.localRotation * q;
  return q;
}

Vec3 World::lossyScale(ObjectId id) const {
  Vec3 s(1.0f);
  for (const GameObject* o = get(id); o; o = get(o->transform.parent)) s *= o->transform.localScale;
  return s;
}

void World::setPosition(ObjectId id, const Vec3& p) {
  GameObject* o = get(id);
  if (!o) return;
  if (!get(o->transform.parent)) {
    o->transform.localPosition = p;
    return;
  }
  // Undoes the parent's transform: with a parent at x = 10 and scale 2, a world x of 12 is stored
  // as local 1.
  o->transform.localPosition = Vec3(glm::inverse(localToWorld(o->transform.parent)) * glm::vec4(p, 1.0f));
}

void World::setRotation(ObjectId id, const Quat& q) {
  GameObject* o = get(id);
  if (!o) return;
  // Without a live parent rotation() returns the identity, so roots need no branch of their own.
  o->transform.localRotation = glm::normalize(glm::inverse(rotation(o->transform.parent)) * q);
}

std::vector<std::pair<ObjectId, GameObject*>> World::markDestroyed(ObjectId id) {
  std::vector<std::pair<ObjectId, GameObject*>> marked;
  if (GameObject* root = get(id)) marked.emplace_back(id, root);
  // Walks by index because the vector grows during the loop, which would invalidate iterators.
  // Appending children behind their parents gives the parents-first order.
  for (std::size_t i = 0; i < marked.size(); ++i)
    for (ObjectId c : marked[i].second->transform.children)
      if (GameObject* child = get(c)) marked.emplace_back(c, child);
  for (auto& [m, o] : marked) o->destroyed = true;
  if (!marked.empty()) pendingCollect_ = true;
  return marked;
}

void World::collect() {
  if (!pendingCollect_) return;
  pendingCollect_ = false;
  // Each name list and child list is filtered once, however many of its
  // entries went: one by one, destroying 20,000 "coin"s would take 20,000^2 steps.
  auto gone = [&](ObjectId id) { return !get(id); };
  std::vector<ObjectId> survivors, dead, parents;
  std::vector<const std::string*> names;
  survivors.reserve(order_.size());
  for (ObjectId id : order_) {
    // Reads the slot directly, since get() would return null for the very objects sought here.
    const GameObject& o = *slots_[id.index].object;
    if (!o.destroyed) {
      survivors.push_back(id);
      continue;
    }
    dead.push_back(id);
    // These pointers lead into the dead objects, so the objects may be freed only after the name
    // lists are filtered.
    names.push_back(&o.name);
    if (get(o.transform.parent)) parents.push_back(o.transform.parent);
  }
  // Comparing the index is enough to bring duplicates together: only live parents are listed, and
  // a slot holds one live object.
  std::sort(parents.begin(), parents.end(), [](ObjectId a, ObjectId b) { return a.index < b.index; });
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (ObjectId p : parents) std::erase_if(get(p)->transform.children, gone);
  std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string* a, const std::string* b) { return *a == *b; }),
              names.end());
  for (const std::string* n : names) std::erase_if(byName_[*n], gone);
  for (ObjectId id : dead) {
    Slot& s = slots_[id.index];
    s.object.reset();
    // Raising the generation is what makes old ids fail in get(). On wrapping from 4294967295 to 0
    // it goes on to 1, so 0 is never issued.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
  }
  order_ = std::move(survivors);
}

} // namespace velora
