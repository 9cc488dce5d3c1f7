#pragma once
// Every preference key of the game. Several differ by one letter and each is a
// key of its own: showads / showadds, plainum / playernum, vol / volumeintt.
#include <array>

namespace velora::keys {

// Wallet and jets.
inline constexpr const char* coinsA = "coinsA";
inline constexpr std::array<const char*, 10> plain = {nullptr,  "plain1", "plain2", "plain3", "plain4",
                                                      "plain5", "plain6", "plain7", "plain8", "plain9"};
inline constexpr const char* plainum = "plainum";
inline constexpr const char* playernum = "playernum";
inline constexpr const char* jet = "jet";

// Scores and run flags.
inline constexpr const char* score = "score";
inline constexpr const char* lastscore = "lastscore";
inline constexpr const char* currentscore = "currentscore";
inline constexpr const char* gameover = "gameover";
inline constexpr const char* show_leaderboard = "show_leaderboard";
inline constexpr const char* showadds = "showadds";
inline constexpr const char* watchad = "watchad";

// Ads.
inline constexpr const char* showads = "showads";

// Settings.
inline constexpr const char* controls = "controls";
inline constexpr const char* joy = "joy";
inline constexpr const char* cammode = "cammode";
inline constexpr const char* vol = "vol";
inline constexpr const char* volumeintt = "volumeintt";
inline constexpr const char* startsound = "startsound";

} // namespace velora::keys
