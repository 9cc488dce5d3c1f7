#pragma once
// What the pilot sees ahead of the jet: the things in its way and the things
// worth flying through, placed round the course's axis. The jet flies along
// the axis of its pivot ("player") and rolls round it, so a place on the
// course is a distance ahead and an angle round the axis (bins.h).
//
// Only the world is read, as a player sees it: live objects with a collider,
// their names and looks, positions and sizes. What a name means is what a
// player learns by looking (coins are worth flying through); anything else
// solid and visible is in the way.
#include <unordered_map>
#include <vector>

#include "autopilot/bins.h"
#include "autopilot/section.h"
#include "platform/engine.h"

namespace velora::autopilot {

// The jet as seen: its pivot on the axis, the axis's direction and a frame
// across it that does not roll (angles go from `across` towards `up`).
struct JetView {
  ObjectId pivot;
  Vec3 origin{0.0f}, forward{0, 0, 1}, across{1, 0, 0}, up{0, 1, 0};
  JetSection section;
  float angle = 0;      // of the jet's collider centre round the axis
  float halfLength = 0; // of the jet's collider, along the axis
};

// A stretch of the course that something blocks: from `near` to `far` ahead
// of the jet's centre (the jet's own length included), at the bins of `mask`.
// What meeting it would cost: the risk of something that jumps about across
// the axis (its whole line of motion, where it may be when the jet passes),
// a hit, or the end of the run (what a player learns to fear most).
struct Hazard {
  enum class Level { Risk, Hit, Deadly };
  float near = 0, far = 0;
  AngleMask mask = 0;
  Level level = Level::Hit;
};

// Something worth flying through: `ahead` of the jet, taken from `bin` within
// `reach` bins either side.
struct Pickup {
  float ahead = 0;
  int bin = 0;
  int reach = 0;
  float value = 0;
};

class Sight {
public:
  // Looks `horizon` units ahead of the jet, which flies at `speed` units a
  // second; false when no jet is in sight.
  bool look(Engine& engine, float horizon, float speed);
  const JetView& jet() const { return jet_; }
  const std::vector<Hazard>& hazards() const { return hazards_; }
  const std::vector<Pickup>& pickups() const { return pickups_; }

private:
  enum class Kind { Unknown, Hazard, Pickup, Harmless };
  // What is remembered of an object between looks: what it is, where it was,
  // whether it moves across the axis, and the bins it blocks.
  struct Memory {
    Kind kind = Kind::Unknown;
    float value = 0;
    bool deadly = false;
    bool known = false; // a pose has been seen
    Vec3 centre{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 half{0.0f};
    bool mover = false;
    glm::vec2 motion{1, 0};
    double jumped = -1; // when it last moved
    bool maskFresh = false;
    AngleMask mask = 0;   // where it is
    AngleMask strip = 0;  // a mover: wherever it may go on its line
    float halfLength = 0; // of its extent along the axis
    std::uint64_t seen = 0;
  };
  bool findJet(const World& world);
  Memory& remember(ObjectId id, const GameObject& o);
  void see(const World& world, ObjectId id, const GameObject& o);
  void block(Memory& m, const GameObject& o, const Vec3& centre, const Quat& rotation, const Vec3& half);
  void hazard(const Memory& m, const Vec3& centre);
  glm::vec2 acrossOf(const Vec3& p) const;
  glm::vec2 acrossDirection(const Vec3& v) const;
  float aheadOf(const Vec3& p) const;

  JetView jet_;
  std::vector<Hazard> hazards_;
  std::vector<Pickup> pickups_;
  std::unordered_map<std::uint64_t, Memory> memory_;
  std::uint64_t looks_ = 0;
  double now_ = 0;
  float horizon_ = 0, speed_ = 1;
  double jumpEvery_ = 0; // seconds between a mover's jumps, once seen; 0 unknown
};

} // namespace velora::autopilot
