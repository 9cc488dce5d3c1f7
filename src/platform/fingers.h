#pragma once
// The fingers on a touch screen, as a front-end hears of them, turned into
// the touches of each frame with their phases. Both front-ends use it.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/input.h"

namespace velora {

class Fingers {
public:
  void down(std::int64_t id, glm::vec2 position);
  // False for a finger that is not down.
  bool move(std::int64_t id, glm::vec2 position);
  bool up(std::int64_t id, glm::vec2 position);
  // Every finger lifts (focus lost).
  void liftAll();
  // This frame's touches. A finger that went down and up within one frame
  // ends on the next.
  void frame(std::vector<Touch>& out);

private:
  struct Finger {
    glm::vec2 position{0.0f};
    bool began = true, moved = false, ended = false;
  };
  std::map<std::int64_t, Finger> fingers_;
};

} // namespace velora
