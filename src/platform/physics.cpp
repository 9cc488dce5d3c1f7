#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include <btBulletCollisionCommon.h>

#include "platform/trigger_broadphase.h"

namespace velora::physics {

namespace {

// Contacts at or below this separation count as overlapping, so touching
// colliders overlap.
constexpr btScalar kTouchDistance = 1e-4f;
// Smallest half extent, radius and scale factor a shape is given: a zero or
// degenerate scale still yields a (tiny) valid shape.
constexpr float kMinExtent = 1e-6f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Negative sizes count by their magnitude; zero, NaN and anything smaller
// become kMinExtent.
float extent(float v) {
  v = std::fabs(v);
  return v >= kMinExtent ? v : kMinExtent;
}
glm::vec3 extent(const glm::vec3& v) { return {extent(v.x), extent(v.y), extent(v.z)}; }

glm::vec3 sanitized(const glm::vec3& v) {
  return {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f, std::isfinite(v.z) ? v.z : 0.0f};
}

glm::quat unitOrIdentity(const glm::quat& q) {
  const float len2 = glm::dot(q, q);
  if (len2 == 1.0f) return q; // what the division by sqrt(1) would give
  if (!(len2 > 1e-12f) || !std::isfinite(len2)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return q / std::sqrt(len2);
}

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

bool samePose(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

using KeyPair = std::pair<Key, Key>;

} // namespace

struct TriggerWorld::Impl {
  struct Slot {
    Key key = 0;
    bool posed = false;   // has received an update()
    bool inWorld = false; // live: registered with the collision world
    bool dirty = false;   // moved since its broadphase AABB was last refreshed
    bool listening = true;
    bool entering = false; // joins the collision world at the next detect() or ray
    Shape shape;
    Pose pose;
    glm::vec3 scaling{0.0f}; // scaling last applied to the Bullet shape
    std::unique_ptr<btConvexInternalShape> collisionShape;
    std::unique_ptr<btCollisionObject> object;
  };

  // Refreshes only the AABBs of colliders that moved since the last pass,
  // instead of every object's as btCollisionWorld does by default.
  struct World final : btCollisionWorld {
    World(Impl& owner, btDispatcher* d, btBroadphaseInterface* b, btCollisionConfiguration* c)
        : btCollisionWorld(d, b, c), owner(owner) {}
    void updateAabbs() override { owner.flushMoved(); }
    Impl& owner;
  };

  // Runs the narrowphase only where it can change the answer: a pair whose
  // colliders both stayed put keeps its contacts from the last detect(), and
  // a pair whose exact AABBs are apart (the broadphase keeps pairs while their
  // fattened bounds meet) has none.
  struct Dispatcher final : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) { setNearCallback(&near); }
    static void near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
      const auto& self = static_cast<const Dispatcher&>(d);
      const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (pair.m_algorithm && !self.moved(a) && !self.moved(b)) return;
      if (!nearBounds(*pair.m_pProxy0, *pair.m_pProxy1)) return;
      defaultNearCallback(pair, d, info);
    }
    static bool nearBounds(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
      for (int i = 0; i < 3; ++i)
        if (a.m_aabbMin[i] > b.m_aabbMax[i] + kTouchDistance ||
            b.m_aabbMin[i] > a.m_aabbMax[i] + kTouchDistance)
          return false;
      return true;
    }
    // Objects carry, in userIndex2, the detect() count at which they last moved.
    bool moved(const btCollisionObject* o) const { return o->getUserIndex2() == static_cast<int>(step); }
    std::uint32_t step = 0;
  };

  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  TriggerBroadphase broadphase;
  World world{*this, &dispatcher, &broadphase, &config};

  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::unordered_map<Key, std::uint32_t> index;
  std::vector<std::uint32_t> moved;
  std::vector<std::uint32_t> leaving; // of the moved, those whose bounds left their volume in the tree
  std::vector<std::uint32_t> entering;
  // Keys removed or made non-live since the last detect(): their pairs leave
  // the overlap set so that they can enter again.
  std::vector<Key> departed;
  std::vector<KeyPair> previous; // sorted overlap set of the last detect()
  std::vector<KeyPair> current;
  std::vector<KeyPair> entered; // what detect() returns

  ~Impl() {
    for (Slot& s : slots)
      if (s.inWorld) world.removeCollisionObject(s.object.get());
  }

  // Bounding-volume trees grow lopsided when colliders join or move in the
  // order in which they lie (a row of 20,000): each step would then walk a
  // chain 20,000 nodes long. Colliders join and move in a scrambled order
  // instead, the same for the same slots, so runs still repeat exactly.
  static void scramble(std::vector<std::uint32_t>& slotIndices) {
    auto key = [](std::uint32_t i) { return i * 2654435761u; }; // a bijection of 32-bit numbers
    std::sort(slotIndices.begin(), slotIndices.end(),
              [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  }

  void flushEntering() {
    scramble(entering);
    for (std::uint32_t i : entering) {
      Slot& s = slots[i];
      if (!s.entering) continue; // left again, or listed twice
      s.entering = false;
      enterWorld(s);
    }
    entering.clear();
  }

  // Most colliders that move stay inside their volume in the tree, which then
  // needs no change: only those that leave it are scrambled and re-placed.
  void flushMoved() {
    leaving.clear();
    for (std::uint32_t i : moved) {
      Slot& s = slots[i];
      if (!s.dirty) continue;
      s.dirty = false;
      if (!s.inWorld) continue;
      // Bullet switches off an object whose AABB once grew absurdly large
      // (an enormous scale); a later sane pose brings it back.
      if (s.object->getActivationState() == DISABLE_SIMULATION) s.object->forceActivationState(ACTIVE_TAG);
      btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
      btVector3 lo, hi;
      bounds(s, lo, hi);
      if (TriggerBroadphase::fits(*proxy, lo, hi))
        broadphase.setAabb(proxy, lo, hi, &dispatcher);
      else
        leaving.push_back(i);
    }
    moved.clear();
    scramble(leaving);
    for (std::uint32_t i : leaving) {
      btVector3 lo, hi;
      bounds(slots[i], lo, hi);
      broadphase.setAabb(slots[i].object->getBroadphaseHandle(), lo, hi, &dispatcher);
    }
  }

  // The bounds the collision world gives the broadphase (as its
  // updateSingleAabb does for a static object, which a trigger is).
  static void bounds(const Slot& s, btVector3& lo, btVector3& hi) {
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
  }

  void markMoved(std::uint32_t i) {
    Slot& s = slots[i];
    s.object->setUserIndex2(static_cast<int>(dispatcher.step));
    if (s.dirty || !s.inWorld) return;
    s.dirty = true;
    moved.push_back(i);
  }

  void buildShape(Slot& s) {
    if (s.shape.sphere) {
      s.collisionShape = std::make_unique<btSphereShape>(extent(s.shape.radius));
    } else {
      auto box = std::make_unique<btBoxShape>(bt(extent(s.shape.size * 0.5f)));
      // No margin: Bullet would otherwise round the box's edges and corners
      // for sphere tests and rays.
      box->setMargin(0.0f);
      s.collisionShape = std::move(box);
    }
    s.scaling = glm::vec3(0.0f);
    applyScale(s);
    s.object->setCollisionShape(s.collisionShape.get());
  }

  // Stretches the shape by the object's absolute world scale. A sphere stays
  // round, scaled by its largest axis.
  void applyScale(Slot& s) {
    glm::vec3 scaling = extent(s.pose.scale);
    if (s.shape.sphere) scaling = glm::vec3(std::max({scaling.x, scaling.y, scaling.z}));
    if (scaling == s.scaling) return;
    s.scaling = scaling;
    s.collisionShape->setLocalScaling(bt(scaling));
    if (!s.shape.sphere) {
      // setLocalScaling rescales the previous dimensions incrementally, which
      // drifts when the scale animates; set them exactly instead.
      s.collisionShape->setImplicitShapeDimensions(bt(extent(extent(s.shape.size * 0.5f) * scaling)));
    }
  }

  void applyTransform(Slot& s) {
    const glm::quat rotation = unitOrIdentity(s.pose.rotation);
    // center lives in the object's local space: scaled (sign included) and
    // rotated with it.
    const glm::vec3 origin = s.pose.position + rotation * (s.shape.center * s.pose.scale);
    btTransform t;
    t.setOrigin(bt(origin));
    t.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    s.object->setWorldTransform(t);
  }

  void enterWorld(Slot& s) {
    s.object->setUserIndex2(static_cast<int>(dispatcher.step));
    // Computes the AABB itself. A silent collider meets only listeners.
    const int group = s.listening ? TriggerBroadphase::kListener : TriggerBroadphase::kSilent;
    const int mask = s.listening ? TriggerBroadphase::kListener | TriggerBroadphase::kSilent
                                 : TriggerBroadphase::kListener;
    world.addCollisionObject(s.object.get(), group, mask);
    s.inWorld = true;
  }

  void leaveWorld(Slot& s) {
    world.removeCollisionObject(s.object.get());
    s.inWorld = false;
    s.dirty = false;
    departed.push_back(s.key);
  }

  Slot* find(Key key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &slots[it->second];
  }
};

TriggerWorld::TriggerWorld() : impl_(std::make_unique<Impl>()) {}
TriggerWorld::~TriggerWorld() = default;

void TriggerWorld::add(Key key, const Shape& shape) {
  Impl& im = *impl_;
  Shape clean = shape;
  clean.center = sanitized(shape.center);

  if (Impl::Slot* s = im.find(key)) {
    // Same collider, new shape. Bullet caches a collision algorithm per pair
    // and shape type, so the object re-registers with the world.
    const bool wasInWorld = s->inWorld;
    if (wasInWorld) {
      im.world.removeCollisionObject(s->object.get());
      s->inWorld = false;
      s->dirty = false;
    }
    s->shape = clean;
    im.buildShape(*s);
    im.applyTransform(*s);
    if (wasInWorld) im.enterWorld(*s);
    return;
  }

  std::uint32_t i;
  if (!im.freeSlots.empty()) {
    i = im.freeSlots.back();
    im.freeSlots.pop_back();
  } else {
    i = static_cast<std::uint32_t>(im.slots.size());
    im.slots.emplace_back();
  }
  Impl::Slot& s = im.slots[i];
  s.key = key;
  s.shape = clean;
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  s.object->setUserIndex(static_cast<int>(i));
  im.buildShape(s);
  im.applyTransform(s);
  im.index.emplace(key, i);
  // Takes part from its first update(), which gives it a pose.
}

void TriggerWorld::setListening(Key key, bool listening) {
  Impl& im = *impl_;
  Impl::Slot* s = im.find(key);
  if (!s || s->listening == listening) return;
  s->listening = listening;
  if (s->inWorld) {
    // Pairs are sorted out as they form: registering again forms them anew.
    // It stays in the overlap set, so a pair that lasts is not entered again.
    im.world.removeCollisionObject(s->object.get());
    im.enterWorld(*s);
  }
}

void TriggerWorld::remove(Key key) {
  Impl& im = *impl_;
  auto it = im.index.find(key);
  if (it == im.index.end()) return;
  const std::uint32_t i = it->second;
  Impl::Slot& s = im.slots[i];
  if (s.inWorld) im.leaveWorld(s);
  s = Impl::Slot{};
  im.freeSlots.push_back(i);
  im.index.erase(it);
}

bool TriggerWorld::contains(Key key) const { return impl_->index.count(key) != 0; }

std::size_t TriggerWorld::size() const { return impl_->index.size(); }

bool TriggerWorld::pairLimitReached() const { return impl_->broadphase.pairLimitReached(); }

void TriggerWorld::update(Key key, const Pose& pose, bool live) {
  Impl& im = *impl_;
  auto it = im.index.find(key);
  if (it == im.index.end()) return;
  const std::uint32_t i = it->second;
  Impl::Slot& s = im.slots[i];

  // A pose Bullet cannot place takes no part rather than poisoning the tree.
  const bool valid = finite(pose.position) && finite(pose.rotation) && finite(pose.scale);
  if (valid && (!s.posed || !samePose(s.pose, pose))) {
    s.pose = pose;
    s.posed = true;
    im.applyScale(s);
    im.applyTransform(s);
    im.markMoved(i);
  }

  const bool takesPart = live && valid;
  if (takesPart && !s.inWorld && !s.entering) {
    s.entering = true;
    im.entering.push_back(i);
  } else if (!takesPart) {
    s.entering = false;
    if (s.inWorld) im.leaveWorld(s);
  }
}

void TriggerWorld::takeOut(Key key) {
  Impl::Slot* s = impl_->find(key);
  if (!s) return;
  s->entering = false;
  if (s->inWorld) impl_->leaveWorld(*s);
}

const std::vector<std::pair<Key, Key>>& TriggerWorld::detect() {
  Impl& im = *impl_;

  if (!im.departed.empty()) {
    std::sort(im.departed.begin(), im.departed.end());
    auto gone = [&](Key k) { return std::binary_search(im.departed.begin(), im.departed.end(), k); };
    std::erase_if(im.previous, [&](const KeyPair& p) { return gone(p.first) || gone(p.second); });
    im.departed.clear();
  }

  // Some algorithms (box-sphere) keep old contact points and only refresh
  // them, and keep a point on a shape that has since shrunk away; a pair with
  // a moved collider starts from an empty manifold, so its result reflects
  // the current poses alone.
  const int before = im.dispatcher.getNumManifolds();
  for (int m = 0; m < before; ++m) {
    btPersistentManifold* manifold = im.dispatcher.getManifoldByIndexInternal(m);
    if (im.dispatcher.moved(manifold->getBody0()) || im.dispatcher.moved(manifold->getBody1()))
      manifold->clearManifold();
  }

  im.flushEntering();
  im.world.performDiscreteCollisionDetection();

  // Broadphase pairs only say the fattened AABBs meet; a pair overlaps when
  // the narrowphase found a touching or penetrating point.
  im.current.clear();
  const int count = im.dispatcher.getNumManifolds();
  for (int m = 0; m < count; ++m) {
    const btPersistentManifold* manifold = im.dispatcher.getManifoldByIndexInternal(m);
    bool touching = false;
    for (int c = 0; c < manifold->getNumContacts() && !touching; ++c)
      touching = manifold->getContactPoint(c).getDistance() <= kTouchDistance;
    if (!touching) continue;
    const Key a = im.slots[static_cast<std::size_t>(manifold->getBody0()->getUserIndex())].key;
    const Key b = im.slots[static_cast<std::size_t>(manifold->getBody1()->getUserIndex())].key;
    im.current.emplace_back(std::min(a, b), std::max(a, b));
  }
  std::sort(im.current.begin(), im.current.end());
  im.current.erase(std::unique(im.current.begin(), im.current.end()), im.current.end());

  im.entered.clear();
  std::set_difference(im.current.begin(), im.current.end(), im.previous.begin(), im.previous.end(),
                      std::back_inserter(im.entered));
  std::swap(im.previous, im.current);
  ++im.dispatcher.step;
  return im.entered;
}

std::optional<Key> TriggerWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance) const {
  Impl& im = *impl_;
  if (!finite(origin) || !finite(direction) || !(maxDistance > 0.0f)) return std::nullopt;
  const float dirLength = glm::length(direction);
  if (!(dirLength > 1e-12f)) return std::nullopt;
  im.flushEntering(); // rays see colliders and poses given since the last detect()
  im.flushMoved();
  if (im.world.getNumCollisionObjects() == 0) return std::nullopt;

  // Bullet needs a finite segment: stop just past the farthest point of the
  // tree's bounds, which also keeps the hit fraction precise for long rays.
  btVector3 lo, hi;
  im.broadphase.getBroadphaseAabb(lo, hi);
  const btVector3 from = bt(origin);
  btVector3 reach = (from - lo).absolute();
  reach.setMax((from - hi).absolute());
  const float farthest = reach.length() + 1.0f;
  float length = std::min(maxDistance, farthest);
  if (!std::isfinite(length)) length = 1e7f; // colliders at absurd coordinates

  const btVector3 to = bt(origin + direction * (length / dirLength));
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  im.world.rayTest(from, to, hit);
  if (!hit.hasHit()) return std::nullopt;
  return im.slots[static_cast<std::size_t>(hit.m_collisionObject->getUserIndex())].key;
}

void integrate(Body& body, Pose& pose, float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  // A non-positive or NaN mass behaves as a very light body instead of
  // dividing by zero.
  const float mass = body.mass > 1e-7f ? body.mass : 1e-7f;
  const float drag = body.drag > 0.0f ? body.drag : 0.0f;
  const float angularDrag = body.angularDrag > 0.0f ? body.angularDrag : 0.0f;

  glm::vec3 acceleration = body.pendingForce / mass;
  if (body.gravity) acceleration += glm::vec3(0.0f, -9.81f, 0.0f);
  body.velocity += acceleration * dt;
  body.velocity *= 1.0f / (1.0f + drag * dt);

  // Inertia of a unit cube of the body's mass: m/6 about every axis.
  const float inverseInertia = 6.0f / mass;
  body.angularVelocity += body.pendingTorque * (inverseInertia * dt);
  body.angularVelocity *= 1.0f / (1.0f + angularDrag * dt);

  pose.position += body.velocity * dt;

  glm::quat rotation = pose.rotation;
  const float speed = glm::length(body.angularVelocity);
  if (speed > 0.0f && std::isfinite(speed) && dt > 0.0f)
    rotation = glm::angleAxis(speed * dt, body.angularVelocity / speed) * rotation;
  pose.rotation = unitOrIdentity(rotation);

  body.lastForce = body.pendingForce;
  body.lastTorque = body.pendingTorque;
  body.pendingForce = glm::vec3(0.0f);
  body.pendingTorque = glm::vec3(0.0f);
}

} // namespace velora::physics
