/*
 * Collects finger events as flags and turns them into one touch per finger when frame is called.
 * That call also resets the flags and forgets lifted fingers, so it belongs once in each frame,
 * after the events.
 */
#include "platform/fingers.h"

namespace velora {

void Fingers::down(std::int64_t id, glm::vec2 position) {
  fingers_[id] = Finger{position, true, false, false};
}

bool Fingers::move(std::int64_t id, glm::vec2 position) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return false;
  it->second.position = position;
  it->second.moved = true;
  return true;
}

bool Fingers::up(std::int64_t id, glm::vec2 position) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return false;
  it->second.position = position;
  it->second.ended = true;
  return true;
}

void Fingers::liftAll() {
  for (auto& [id, f] : fingers_) f.ended = true;
}

void Fingers::frame(std::vector<Touch>& out) {
  out.clear();
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    // The order matters: a quick tap has began and ended both set and reports Began; ended is not
    // reset below, so the next call reports Ended and erases it.
    const TouchPhase phase = f.began   ? TouchPhase::Began
                             : f.ended ? TouchPhase::Ended
                             : f.moved ? TouchPhase::Moved
                                       : TouchPhase::Stationary;
    out.push_back({f.position, phase});
    if (phase == TouchPhase::Ended) {
      it = fingers_.erase(it);
      continue;
    }
    f.began = f.moved = false;
    ++it;
  }
}

} // namespace velora
