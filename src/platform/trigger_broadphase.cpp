#include "platform/trigger_broadphase.h"

#include "platform/physics.h"

namespace velora::physics {

namespace {

// Tree volumes are the colliders' bounds grown by at least this much, so that
// a collider moving a little stays inside its leaf and costs no tree update.
constexpr btScalar kMargin = 0.05f;
// Bullet's tree sends a new leaf down towards the nearer child, by centres; a
// crowd of equal bounds ties every time and grows one chain as long as the
// crowd. Each leaf's margins differ a little from side to side (by collider),
// so that ties break and the tree stays shallow.
constexpr btScalar kSkew = 0.01f;
// A collider that left its volume gets room for this many more moves like
// its last one on each axis (at most its own size more), so that one
// moving steadily leaves its volume once in several steps, not every step.
constexpr btScalar kAhead = 16.0f;

// `moved`: how far the collider's bounds went on each axis since it last
// told the tree (zero for a new one).
btDbvtVolume fattened(const btVector3& lo, const btVector3& hi, int id, const btVector3& moved) {
  btVector3 low, high;
  std::uint32_t h = static_cast<std::uint32_t>(id) * 2654435761u;
  for (int axis = 0; axis < 3; ++axis) {
    h = h * 1664525u + 1013904223u;
    const btScalar skew = kSkew * static_cast<btScalar>(h >> 8) / static_cast<btScalar>(1u << 24);
    const btScalar ahead = std::min(kAhead * std::fabs(moved[axis]), hi[axis] - lo[axis]);
    low[axis] = lo[axis] - kMargin - ahead - skew;
    high[axis] = hi[axis] + kMargin + ahead + (kSkew - skew);
  }
  return btDbvtVolume::FromMM(low, high);
}

// Leaves of `tree` whose volume meets `v`, until `f` returns false.
template <class F>
void eachMeeting(const btDbvt& tree, const btDbvtVolume& v, btAlignedObjectArray<const btDbvtNode*>& stack,
                 F&& f) {
  if (!tree.m_root) return;
  stack.resize(0);
  stack.push_back(tree.m_root);
  while (stack.size() > 0) {
    const btDbvtNode* n = stack[stack.size() - 1];
    stack.pop_back();
    if (!Intersect(n->volume, v)) continue;
    if (n->isinternal()) {
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
    } else if (!f(static_cast<btBroadphaseProxy*>(n->data))) {
      return;
    }
  }
}

struct RayLeaves final : btDbvt::ICollide {
  explicit RayLeaves(btBroadphaseRayCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseRayCallback& callback;
};

} // namespace

btBroadphaseProxy* TriggerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                  void* userPtr, int group, int mask, btDispatcher*) {
  auto* p = new Proxy(aabbMin, aabbMax, userPtr, group, mask);
  p->m_uniqueId = nextId_++;
  p->leaf = tree(*p).insert(fattened(aabbMin, aabbMax, p->m_uniqueId, btVector3(0, 0, 0)), p);
  query(*p);
  return p;
}

void TriggerBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<Proxy*>(proxy);
  tree(*p).remove(p->leaf);
  cache_.removeOverlappingPairsContainingProxy(p, dispatcher);
  delete p;
}

void TriggerBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
  auto* p = static_cast<Proxy*>(proxy);
  const btVector3 moved = aabbMin - p->m_aabbMin;
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  if (fits(*p, aabbMin, aabbMax)) return;
  btDbvtVolume v = fattened(aabbMin, aabbMax, p->m_uniqueId, moved);
  tree(*p).update(p->leaf, v);
  parted_ = true;
  query(*p);
}

bool TriggerBroadphase::fits(const btBroadphaseProxy& proxy, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
  return static_cast<const Proxy&>(proxy).leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax));
}

void TriggerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void TriggerBroadphase::query(Proxy& p) {
  auto pair = [&](btBroadphaseProxy* other) {
    if (other == &p) return true;
    if (static_cast<std::size_t>(cache_.getNumOverlappingPairs()) >= kMaxPairs &&
        !cache_.findPair(&p, other)) {
      limitReached_ = true;
      return false;
    }
    cache_.addOverlappingPair(&p, other);
    return true;
  };
  const btDbvtVolume& v = p.leaf->volume;
  eachMeeting(listeners_, v, stack_, pair);
  if (p.listening() && !limitReached_) eachMeeting(silent_, v, stack_, pair);
}

void TriggerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  if (!parted_) return;
  parted_ = false;
  struct Parted final : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      const auto* a = static_cast<const Proxy*>(pair.m_pProxy0);
      const auto* b = static_cast<const Proxy*>(pair.m_pProxy1);
      return !Intersect(a->leaf->volume, b->leaf->volume);
    }
  } parted;
  cache_.processAllOverlappingPairs(&parted, dispatcher);
  // Keeps trees that grew in an awkward order from staying lopsided.
  for (btDbvt* t : {&listeners_, &silent_}) t->optimizeIncremental(1 + t->m_leaves / 100);
}

void TriggerBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  RayLeaves leaves(callback);
  for (const btDbvt* t : {&listeners_, &silent_})
    t->rayTestInternal(t->m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                       callback.m_lambda_max, aabbMin, aabbMax, stack_, leaves);
}

void TriggerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
  const btDbvtVolume v = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (const btDbvt* t : {&listeners_, &silent_})
    eachMeeting(*t, v, stack_, [&](btBroadphaseProxy* p) {
      callback.process(p);
      return true;
    });
}

void TriggerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  const btDbvtNode* roots[] = {listeners_.m_root, silent_.m_root};
  bool any = false;
  for (const btDbvtNode* r : roots) {
    if (!r) continue;
    if (!any) {
      aabbMin = r->volume.Mins();
      aabbMax = r->volume.Maxs();
    } else {
      aabbMin.setMin(r->volume.Mins());
      aabbMax.setMax(r->volume.Maxs());
    }
    any = true;
  }
  if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

} // namespace velora::physics
