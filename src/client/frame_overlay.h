#pragma once
// The frame-time overlay (F3): over the last two seconds of frames, the mean
// time from frame to frame with its rate, and the main thread's work per
// frame (events, the engine's frame, drawing) with the worst one, above a bar
// graph of each frame's time, a line marking 1/60 s.
#include <array>
#include <string>

#include <glm/glm.hpp>

namespace velora::render {
class Renderer;
}

namespace velora::client {

class FrameTimes {
public:
  // One frame: `frameSeconds` since the last one, of which `workSeconds` was work.
  void add(float frameSeconds, float workSeconds);
  std::string text() const;
  // The panel in the bottom-left corner of a screen of `size` pixels.
  void draw(render::Renderer& renderer, glm::ivec2 size) const;

private:
  static constexpr int kKept = 120;
  std::array<float, kKept> frame_{}, work_{};
  int next_ = 0, count_ = 0;
};

} // namespace velora::client
