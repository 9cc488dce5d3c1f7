#pragma once
// The object names and the tag by which the course's objects know each other.
// Names are compared exactly, letter case included.
namespace velora::names {

inline constexpr const char* player = "player";     // the jet
inline constexpr const char* wall = "wall";         // the trigger behind the jet that passed objects touch
inline constexpr const char* obstacle = "obstacle"; // tag of the obstacles the jet itself detects
inline constexpr const char* coinhit = "coinhit";   // the point near the jet that pickups measure from

} // namespace velora::names
