#pragma once
// The values of the control method (rollonpress.joycontrol) and of the remote
// steering sub-mode (gameonn.newconlt), compared by exact equality.
namespace velora::vehicle::method {

inline constexpr float kRemote = 0;       // the sub-mode, and the arrow keys
inline constexpr float kScreenHalves = 1; // a held pointer left or right of the middle
inline constexpr float kFastArrows = 3;   // the arrow keys at double rate

inline constexpr float kAccelerometer = 0; // sub-mode: the accelerometer's x
inline constexpr float kPointerAxis = 1;   // sub-mode: the axis "Mouse X"

} // namespace velora::vehicle::method
