#include "vehicle/player.h"

#include "state/fields.h"

namespace velora::vehicle {

namespace {
constexpr const char* kCam = "Cam";
}

void Player::fixedUpdate() {
  followCam();
  // Inside a physics step the frame time is the step's length.
  if (state().gameonn.gamerun)
    self().translate({0, 0, state().Player.player_speed * deltaTime()}, Space::Self);
}

// Three writes of the whole Euler triple, each reading the jet's angles back
// as the engine reports them after the previous write: y, then z, then x.
void Player::followCam() {
  look = find(kCam);
  if (!look) return;
  Vec3 jet = self().eulerAngles();
  self().setEulerAngles({jet.x, look.eulerAngles().y, jet.z});
  jet = self().eulerAngles();
  self().setEulerAngles({jet.x, jet.y, look.eulerAngles().z});
  jet = self().eulerAngles();
  self().setEulerAngles({look.eulerAngles().x, jet.y, jet.z});
}

} // namespace velora::vehicle
