/*
 * Keeps the times of recent frames in two parallel rings and shows them as text above a bar graph.
 * add() writes both rings at the same slot, so one index always means one frame; text() averages
 * the slots filled so far, and draw() sizes the panel from that text before plotting the bars.
 * Nothing here measures time: the caller passes seconds, which become milliseconds only for
 * display.
 */
#include "client/frame_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "render/renderer.h"

namespace velora::client {

namespace {
constexpr float kGraphMs = 33.4f; // a bar of the graph's full height
constexpr float kTargetMs = 1000.0f / 60.0f;

// Rounds to a tenth of a millisecond: 0.01667 s gives 166.7, which rounds to 167 and comes out as
// 16.7.
std::string ms(float seconds) { return formatNumber(std::round(seconds * 10000.0f) / 10.0f) + " ms"; }
} // namespace

void FrameTimes::add(float frameSeconds, float workSeconds) {
  frame_[static_cast<std::size_t>(next_)] = frameSeconds;
  work_[static_cast<std::size_t>(next_)] = workSeconds;
  next_ = (next_ + 1) % kKept;
  // Until the rings are full the used slots are 0 to count_ - 1, so text() can sum from 0 without
  // looking at next_.
  count_ = std::min(count_ + 1, kKept);
}

std::string FrameTimes::text() const {
  if (count_ == 0) return "FRAME -\nWORK -";
  float frames = 0.0f, work = 0.0f, worst = 0.0f;
  for (int i = 0; i < count_; ++i) {
    frames += frame_[static_cast<std::size_t>(i)];
    work += work_[static_cast<std::size_t>(i)];
    worst = std::max(worst, work_[static_cast<std::size_t>(i)]);
  }
  const float n = static_cast<float>(count_);
  // Frames over total time, not the mean of the rates: frames of 10 ms and 30 ms give 2 / 0.04 =
  // 50. A total of zero would divide by zero.
  const float fps = frames > 0.0f ? std::round(n / frames) : 0.0f;
  return "FRAME " + ms(frames / n) + " (" + formatNumber(fps) + " FPS)\nWORK " + ms(work / n) + ", WORST " +
         ms(worst);
}

void FrameTimes::draw(render::Renderer& r, glm::ivec2 size) const {
  const float h = std::max(10.0f, static_cast<float>(size.y) * 0.022f);
  const std::string t = text();
  const glm::vec2 box = r.measureText(t, h);
  const float pad = h * 0.5f;
  const float graphW = std::max(box.x, static_cast<float>(kKept) * 1.5f), graphH = h * 3.0f;
  const glm::vec2 min(pad, pad);
  const glm::vec2 max = min + glm::vec2(graphW + 2.0f * pad, graphH + box.y + 3.0f * pad);
  r.overlayRect(min, max, glm::vec4(0.0f, 0.0f, 0.05f, 0.75f));
  // Line by line, so that each starts at the left.
  float y = max.y - pad;
  // After the last line find() gives npos, which is cut to the text's size; the next start then
  // lies past the end and stops the loop.
  for (std::size_t at = 0; at <= t.size();) {
    const std::size_t end = std::min(t.find('\n', at), t.size());
    r.overlayText(t.substr(at, end - at), {min.x + pad, y}, h, glm::vec4(1.0f), {0.0f, 1.0f}, false);
    y -= h;
    at = end + 1;
  }

  // Oldest frame on the left; work in cyan over the frame's time in violet.
  const glm::vec2 g0 = min + glm::vec2(pad);
  const float bar = graphW / static_cast<float>(kKept);
  for (int i = 0; i < count_; ++i) {
    // kKept is added because the difference can be negative: with next_ 5 and 120 kept, i = 0
    // gives slot 5, the oldest.
    const std::size_t k = static_cast<std::size_t>((next_ - count_ + i + kKept) % kKept);
    const float x = g0.x + static_cast<float>(kKept - count_ + i) * bar;
    const auto height = [&](float s) { return std::min(1.0f, s * 1000.0f / kGraphMs) * graphH; };
    r.overlayRect({x, g0.y}, {x + bar, g0.y + height(frame_[k])}, glm::vec4(0.55f, 0.35f, 1.0f, 0.9f));
    r.overlayRect({x, g0.y}, {x + bar, g0.y + height(work_[k])}, glm::vec4(0.3f, 0.95f, 1.0f, 1.0f));
  }
  const float target = g0.y + kTargetMs / kGraphMs * graphH;
  r.overlayRect({g0.x, target}, {g0.x + graphW, target + 1.0f}, glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
}

} // namespace velora::client
