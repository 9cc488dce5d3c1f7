#pragma once
// Values that several of the course's components share.
namespace velora::course {

// power.poweron: which power-up runs.
inline constexpr float kNoPower = 0, kBoost = 1, kMagnet = 2;
// How near the jet coins and batteries are pulled in while each power-up runs.
inline constexpr float kBoostRadius = 200.0f, kMagnetRadius = 500.0f;
// Seconds an object lives on once it has passed the jet (touched the wall).
inline constexpr float kAfterPass = 3.0f;

} // namespace velora::course
