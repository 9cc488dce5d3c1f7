#include "autopilot/section.h"

#include <array>
#include <cmath>

namespace velora::autopilot {

namespace {

struct Ray {
  glm::vec2 out;     // from the axis
  glm::vec2 tangent; // the way the angle grows
};

const std::array<Ray, kBins>& rays() {
  static const std::array<Ray, kBins> table = [] {
    std::array<Ray, kBins> t{};
    for (int b = 0; b < kBins; ++b) {
      const float c = std::cos(binAngle(b)), s = std::sin(binAngle(b));
      t[static_cast<std::size_t>(b)] = {{c, s}, {-s, c}};
    }
    return t;
  }();
  return table;
}

// Half the jet's extent along u.
float jetReach(const JetSection& jet, const Ray& ray, glm::vec2 u) {
  return jet.halfWidth * std::fabs(glm::dot(ray.tangent, u)) +
         jet.halfDepth * std::fabs(glm::dot(ray.out, u));
}

// Half the rectangle's extent along u.
float rectReach(const Section& s, glm::vec2 u) {
  return s.halfX * std::fabs(glm::dot(s.axisX, u)) + s.halfY * std::fabs(glm::dot(s.axisY, u));
}

bool touches(const Section& s, const JetSection& jet, const Ray& ray, float clear) {
  const glm::vec2 q = jet.radius * ray.out - s.centre; // from the shape to the jet
  switch (s.shape) {
  case Section::Shape::Rect:
    // Two rectangles meet unless one of their four axes separates them.
    for (glm::vec2 u : {s.axisX, s.axisY, ray.tangent, ray.out})
      if (std::fabs(glm::dot(q, u)) > rectReach(s, u) + jetReach(jet, ray, u) + clear) return false;
    return true;
  case Section::Shape::Disc: {
    const glm::vec2 local{glm::dot(q, ray.tangent), glm::dot(q, ray.out)};
    const glm::vec2 nearest =
        glm::clamp(local, glm::vec2(-jet.halfWidth, -jet.halfDepth), glm::vec2(jet.halfWidth, jet.halfDepth));
    return glm::length(local - nearest) <= s.radius + clear;
  }
  case Section::Shape::Strip: {
    const glm::vec2 across{-s.along.y, s.along.x};
    return std::fabs(glm::dot(q, across)) <= s.halfX + jetReach(jet, ray, across) + clear;
  }
  }
  return false;
}

} // namespace

AngleMask touching(const Section& s, const JetSection& jet, float clearance) {
  AngleMask mask = 0;
  for (int b = 0; b < kBins; ++b)
    if (touches(s, jet, rays()[static_cast<std::size_t>(b)], clearance)) mask |= AngleMask{1} << b;
  return mask;
}

} // namespace velora::autopilot
