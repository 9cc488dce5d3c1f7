#include "autopilot/sight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velora::autopilot {

namespace {

constexpr const char* kJet = "player";
constexpr const char* kObstacleTag = "obstacle";
constexpr float kBehind = 3;          // what the jet has passed by more than this is gone
constexpr float kClearance = 0.15f;   // kept from anything in the way, across the axis
constexpr float kClearAhead = 0.5f;   // and along it
constexpr float kPickupDepth = 1.2f;  // how far off the jet's circle a pickup can be taken
constexpr float kMoved = 0.01f;       // a shift across the axis that makes a mover
constexpr float kLengthwise = 0.995f; // a box whose own z is this close to the axis lies along it
constexpr std::uint64_t kPruneEvery = 60;

// What a player learns from the look of a thing: what it is worth to fly
// through it. Fakes and leftovers are worth nothing and in nobody's way.
struct Known {
  const char* name;
  float value;
};
constexpr Known kPickups[] = {{"battery", 600}, {"boost", 300}, {"magnet", 150},
                              {"coin", 3},      {"coin1", 3},   {"star", 1}};
constexpr const char* kHarmless[] = {"coinb", "debris", "trail"};
constexpr const char* kDeadly[] = {"mine"}; // and whatever is tagged an obstacle
constexpr double kJumpMargin = 0.05;        // seconds before a mover's next jump it may already go

} // namespace

glm::vec2 Sight::acrossOf(const Vec3& p) const { return acrossDirection(p - jet_.origin); }

glm::vec2 Sight::acrossDirection(const Vec3& v) const {
  return {glm::dot(v, jet_.across), glm::dot(v, jet_.up)};
}

float Sight::aheadOf(const Vec3& p) const { return glm::dot(p - jet_.origin, jet_.forward); }

bool Sight::findJet(const World& world) {
  const ObjectId id = world.find(kJet);
  const GameObject* o = world.get(id);
  if (!o || !o->collider || !world.activeInScene(id)) return false;
  jet_.pivot = id;
  jet_.origin = world.position(id);
  jet_.forward = glm::normalize(world.rotation(id) * Vec3(0, 0, 1));
  Vec3 across = Vec3(1, 0, 0) - jet_.forward * jet_.forward.x;
  if (glm::length(across) < 0.1f) across = Vec3(0, 1, 0) - jet_.forward * jet_.forward.y;
  jet_.across = glm::normalize(across);
  jet_.up = glm::cross(jet_.forward, jet_.across);

  const physics::Shape& shape = o->collider->shape;
  const Vec3 scale = glm::abs(world.lossyScale(id));
  const Vec3 centre = Vec3(world.localToWorld(id) * glm::vec4(shape.center, 1.0f));
  const glm::vec2 c = acrossOf(centre);
  jet_.section.radius = glm::length(c);
  jet_.angle = std::atan2(c.y, c.x);
  if (shape.sphere) {
    const float r = shape.radius * std::max({scale.x, scale.y, scale.z});
    jet_.section.halfWidth = jet_.section.halfDepth = jet_.halfLength = r;
  } else {
    // The jet's own x lies along the roll and its y along the ray from the axis.
    jet_.section.halfWidth = 0.5f * shape.size.x * scale.x;
    jet_.section.halfDepth = 0.5f * shape.size.y * scale.y;
    jet_.halfLength = 0.5f * shape.size.z * scale.z;
  }
  return true;
}

Sight::Memory& Sight::remember(ObjectId id, const GameObject& o) {
  Memory& m = memory_[id.key()];
  m.seen = looks_;
  if (m.kind != Kind::Unknown) return m;
  m.kind = Kind::Hazard;
  for (const Known& k : kPickups)
    if (o.name == k.name) {
      m.kind = Kind::Pickup;
      m.value = k.value;
    }
  for (const char* h : kHarmless)
    if (o.name == h) m.kind = Kind::Harmless;
  for (const char* d : kDeadly)
    if (o.name == d) m.deadly = true;
  if (o.tag == kObstacleTag) {
    m.kind = Kind::Hazard;
    m.deadly = true;
  }
  return m;
}

bool Sight::look(Engine& engine, float horizon, float speed) {
  ++looks_;
  now_ = engine.time();
  horizon_ = horizon;
  speed_ = std::max(speed, 1.0f);
  hazards_.clear();
  pickups_.clear();
  const World& world = engine.world();
  if (!findJet(world)) return false;
  for (ObjectId id : engine.colliders()) {
    const GameObject* o = world.get(id);
    if (!o || !o->collider->enabled || id == jet_.pivot) continue;
    see(world, id, *o);
  }
  if (looks_ % kPruneEvery == 0)
    std::erase_if(memory_, [&](const auto& entry) { return entry.second.seen + kPruneEvery < looks_; });
  return true;
}

void Sight::see(const World& world, ObjectId id, const GameObject& o) {
  const Vec3 position = world.position(id);
  const float ahead = aheadOf(position);
  if (ahead < -kBehind || ahead > horizon_ || !world.activeInScene(id)) return;
  const GameObject* pivot = world.get(jet_.pivot);
  for (const GameObject* p = world.get(o.transform.parent()); p; p = world.get(p->transform.parent()))
    if (p == pivot) return; // the jet's own parts
  Memory& m = remember(id, o);
  const bool visible = o.renderer && o.renderer->enabled;
  if (m.kind == Kind::Harmless || (m.kind == Kind::Pickup && !visible)) return;
  if (m.kind == Kind::Hazard && !visible && o.tag != kObstacleTag) return;

  const physics::Shape& shape = o.collider->shape;
  const Quat rotation = world.rotation(id);
  const Vec3 lossy = world.lossyScale(id);
  const Vec3 centre = position + rotation * (shape.center * lossy);
  const Vec3 half =
      shape.sphere
          ? Vec3(shape.radius * std::max({std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)}))
          : 0.5f * shape.size * glm::abs(lossy);
  if (m.kind == Kind::Hazard) {
    block(m, o, centre, rotation, half);
    hazard(m, centre);
    return;
  }
  const glm::vec2 c = acrossOf(centre);
  const float r = std::max(jet_.section.radius, 0.5f);
  if (std::fabs(glm::length(c) - r) > kPickupDepth + half.y) return;
  const float catchAngle = (jet_.section.halfWidth + std::min({half.x, half.y, half.z})) / r;
  pickups_.push_back(
      {aheadOf(centre), binOf(std::atan2(c.y, c.x)), static_cast<int>(catchAngle / kBinWidth), m.value});
}

// A mover that jumps now and then stays where it is until its next jump: if
// the jet is past it by then, only where it is counts; otherwise anywhere on
// its line may be in the way.
void Sight::hazard(const Memory& m, const Vec3& centre) {
  const float a = aheadOf(centre), reach = m.halfLength + jet_.halfLength + kClearAhead;
  Hazard h{a - reach, a + reach, m.mask, m.deadly ? Hazard::Level::Deadly : Hazard::Level::Hit};
  const double passed = now_ + h.far / speed_;
  if (m.mover && !(jumpEvery_ > 0 && passed < m.jumped + jumpEvery_ - kJumpMargin)) {
    h.mask = m.strip;
    h.level = Hazard::Level::Risk;
  }
  if (h.mask != 0) hazards_.push_back(h);
}

// The bins a hazard blocks, worked out again only when its shape or place
// across the axis changed. A box lying along the axis is a rectangle across
// it; anything turned otherwise (spinning) its bounding disc; something seen
// moving across the axis blocks the strip along its line of motion.
void Sight::block(Memory& m, const GameObject& o, const Vec3& centre, const Quat& rotation,
                  const Vec3& half) {
  const glm::vec2 c = acrossOf(centre);
  if (m.known && glm::length(c - acrossOf(m.centre)) > kMoved) {
    if (m.mover) jumpEvery_ = now_ - m.jumped;
    m.mover = true;
    m.motion = glm::normalize(c - acrossOf(m.centre));
    m.jumped = now_;
    m.maskFresh = false;
  }
  const bool lengthwise =
      !o.collider->shape.sphere && std::fabs(glm::dot(rotation * Vec3(0, 0, 1), jet_.forward)) > kLengthwise;
  if (half != m.half || (lengthwise && std::memcmp(&rotation, &m.rotation, sizeof rotation) != 0))
    m.maskFresh = false;
  m.known = true;
  m.centre = centre;
  m.rotation = rotation;
  m.half = half;
  if (m.maskFresh) return;

  Section s;
  s.centre = c;
  if (lengthwise) {
    s.shape = Section::Shape::Rect;
    s.axisX = glm::normalize(acrossDirection(rotation * Vec3(1, 0, 0)));
    s.axisY = glm::normalize(acrossDirection(rotation * Vec3(0, 1, 0)));
    s.halfX = half.x;
    s.halfY = half.y;
    m.halfLength = half.z;
  } else {
    s.radius = glm::length(half);
    if (o.collider->shape.sphere) s.radius = half.x;
    m.halfLength = s.radius;
  }
  m.mask = touching(s, jet_.section, kClearance);
  if (m.mover) {
    const glm::vec2 side{-m.motion.y, m.motion.x};
    s.halfX = lengthwise
                  ? half.x * std::fabs(glm::dot(s.axisX, side)) + half.y * std::fabs(glm::dot(s.axisY, side))
                  : s.radius;
    s.shape = Section::Shape::Strip;
    s.along = m.motion;
    m.strip = touching(s, jet_.section, kClearance);
  }
  m.maskFresh = true;
}

} // namespace velora::autopilot
