#pragma once
// What the ad rewards load by resource path.
namespace velora::ads {

inline constexpr const char* kCoinBurst = "coinblast";
inline constexpr const char* kClickClip = "sound/Click2";
inline constexpr const char* kButtonClip = "sound/button";

} // namespace velora::ads
