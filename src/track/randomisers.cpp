/*
 * Varies course objects with random heights, sizes and shapes. random_pos redraws repeatedly
 * during a run, while ranscal and selectobstacle draw once in start(); selectobstacle then applies
 * its draw in update().
 */
#include "track/randomisers.h"

#include "platform/random.h"
#include "state/course_names.h"
#include "state/course_rules.h"
#include "state/fields.h"

namespace velora::track {

namespace {
using namespace course;
constexpr float kJump = 0.5f;   // seconds between height jumps
constexpr float kHeight = 7.0f; // heights from -7 to 7, both included
constexpr float kWidth = 10.0f; // ranscal's x scale
} // namespace

void random_pos::update() {
  if (!state().gameonn.gamerun) return;
  tim = tim + deltaTime();
  if (!(tim > kJump)) return;
  tim = 0;
  const float y = random().range(-kHeight, kHeight);
  const Vec3 p = self().localPosition();
  self().setLocalPosition({p.x, y, p.z});
}

void ranscal::start() {
  // Whole-number arguments leave out the upper end, giving 2 to 5 here, unlike the float range
  // used for heights. Changing these literals to floats would change the sizes.
  const float a = static_cast<float>(random().range(2, 6));
  const float b = static_cast<float>(random().range(2, 8));
  self().setLocalScale({kWidth, a, b});
}

void selectobstacle::start() { obs = static_cast<float>(random().range(0, 4)); }

void selectobstacle::update() {
  if (obs == 0) return; // the template's own shapes stay as they are
  // Each draw from 0 to 3 is equally likely. For 1 to 3 the three calls below run every frame, so
  // exactly one shape stays active.
  if (obs != 1 && obs != 2 && obs != 3) return;
  A.setActive(obs == 1);
  B.setActive(obs == 2);
  C.setActive(obs == 3);
}

void selectobstacle::onContact(ObjRef other) {
  if (other.name() == names::wall) destroy(self(), kAfterPass);
}

} // namespace velora::track
