#pragma once
// How menu buttons answer a press: press feedback keeps the material's red,
// green and blue and changes only its alpha; some buttons show a choice or a
// keypress by a whole colour instead.
#include "platform/objref.h"

namespace velora::menus {

inline constexpr float kPressedAlpha = 0.5f;
inline constexpr float kReleasedAlpha = 1.0f;
inline const Color kRed{1, 0, 0, 1};

void setAlpha(const ObjRef& object, float alpha);

} // namespace velora::menus
