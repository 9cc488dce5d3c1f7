#pragma once
// Shapes across the course's axis, and where round the axis the jet would
// touch one. The jet at angle a sits at radius r on the ray (cos a, sin a):
// a rectangle whose width lies along the roll (the tangent) and whose depth
// lies along the ray.
#include <glm/glm.hpp>

#include "autopilot/bins.h"

namespace velora::autopilot {

// The jet's own cross-section: its distance from the axis and half sizes.
struct JetSection {
  float radius = 0;
  float halfWidth = 0; // along the roll
  float halfDepth = 0; // along the ray from the axis
};

// What something in the way looks like across the axis: a rectangle (a box
// lying along the axis), a disc (anything turned otherwise, or spinning: the
// disc round it), or, for something seen moving across the axis, the strip it
// sweeps along the line of its motion.
struct Section {
  enum class Shape { Rect, Disc, Strip };
  Shape shape = Shape::Disc;
  glm::vec2 centre{0.0f};
  glm::vec2 axisX{1, 0}, axisY{0, 1}; // Rect: its own axes
  float halfX = 0, halfY = 0;         // Rect: half sizes; Strip: its half width is halfX
  float radius = 0;                   // Disc
  glm::vec2 along{1, 0};              // Strip: the direction of motion
};

// The bins at which the jet, kept `clearance` from it, would touch it.
AngleMask touching(const Section& s, const JetSection& jet, float clearance);

} // namespace velora::autopilot
