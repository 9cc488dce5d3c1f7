#pragma once
// Bullet broadphase of the trigger world. Colliders live in two bounding-volume
// trees: those whose contacts someone hears (listeners) and the rest (silent).
// A collider is tested against the listeners, and a listener against the
// silent ones too, so silent colliders never cost anything among themselves,
// however many lie on top of each other. The pair cache never holds more than
// kMaxPairs pairs: a query stops at the first pair past the limit.
#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace velora::physics {

class TriggerBroadphase final : public btBroadphaseInterface {
public:
  // Collision filter groups given to btCollisionWorld::addCollisionObject.
  static constexpr int kListener = 1;
  static constexpr int kSilent = 2;

  TriggerBroadphase() = default;
  ~TriggerBroadphase() override = default;
  TriggerBroadphase(const TriggerBroadphase&) = delete;
  TriggerBroadphase& operator=(const TriggerBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  // Whether bounds stay inside the proxy's volume in the tree (setAabb then
  // changes no tree).
  static bool fits(const btBroadphaseProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax);
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  // Drops the pairs whose bounds have parted since the last call.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &cache_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &cache_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  // True once a pair was refused because kMaxPairs pairs were tracked.
  bool pairLimitReached() const { return limitReached_; }

private:
  struct Proxy : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    btDbvtNode* leaf = nullptr;
    bool listening() const { return m_collisionFilterGroup & kListener; }
  };
  btDbvt& tree(const Proxy& p) { return p.listening() ? listeners_ : silent_; }
  // Adds the pairs of `p` with every collider whose bounds meet its own.
  void query(Proxy& p);

  btHashedOverlappingPairCache cache_;
  btDbvt listeners_, silent_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
  int nextId_ = 1;
  bool parted_ = false; // a collider moved: some pairs may have parted
  bool limitReached_ = false;
};

} // namespace velora::physics
