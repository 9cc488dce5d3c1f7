#pragma once
// A pilot that plays the play scene through the input a player has: before
// each frame it looks at what lies ahead of the jet (Sight), picks the way
// through (Planner) and holds an arrow key to roll that way. When the jet
// stands at the start gate it taps the remote button. It writes only the
// input it steers with: LeftArrow, RightArrow and the remote button, and the
// pointer when the arrow keys turn out not to steer (the touch halves method).
//
// How fast and which way a key rolls the jet is not assumed but seen: the
// pilot starts from 100 degrees a second, LeftArrow raising the angle, and
// corrects both from what the jet does while a key is held.
#include "autopilot/plan.h"
#include "autopilot/sight.h"
#include "platform/engine.h"

namespace velora::autopilot {

class Autopilot {
public:
  // Sets the input this frame should see, from the world as it is now.
  void drive(Engine& engine, InputState& input);
  // A new process: nothing seen, nothing learnt.
  void forget();
  // What it has learnt: radians per second a steer rolls the jet, and +1 when
  // LeftArrow raises the jet's angle.
  float rollRate() const { return rollRate_; }
  int keySign() const { return sign_; }

private:
  enum class Channel { Keys, Pointer };
  void release(InputState& input) const;
  void meet(const JetView& jet, double now);
  void watch(const JetView& jet, double now);
  void learn(const JetView& jet, double now);
  int aim(const JetView& jet);
  void steer(InputState& input, int direction);

  Sight sight_;
  Planner planner_;
  ObjectId jet_; // the jet being flown
  Vec3 lastOrigin_{0.0f};
  float lastAngle_ = 0;
  double lastTime_ = 0;
  double lastFlight_ = 0; // when the jet last moved on
  double lastTap_ = -1e9; // when the remote button was last tapped
  Vec3 windowOrigin_{0.0f};
  double windowStart_ = 0;
  float speed_ = 0;    // units per second, as measured
  float rollRate_ = 0; // radians per second while steered, as measured
  int sign_ = 1;       // +1: LeftArrow raises the jet's angle
  Channel channel_ = Channel::Keys;
  int held_ = 0;         // the way the last frame steered (+1 raises the angle)
  int heldFrames_ = 0;   // frames in a row steered that way
  float turned_ = 0;     // angle turned the way steered, since the hold settled
  double holdSince_ = 0; // when it settled
};

} // namespace velora::autopilot
