#pragma once
// Verification of a daily run: is it one the game could have made, and does
// the game's own engine, replaying its inputs, reproduce its result exactly?
#include <cstdint>
#include <string>

#include "platform/json_read.h"
#include "sim/daily.h"

namespace velora {
class ComponentRegistry;
}

namespace velora::board {

// What a daily run may be. A run of the free jet lasts about a minute; these
// are far beyond any run a player flies and far below what would tie up a
// worker: 30 minutes of game time, 240 frames a second.
struct RunLimits {
  double seconds = 30 * 60;
  std::int64_t frames = 30 * 60 * 240;
};

// The display rates whose period a daily run's frame time may be; the frame
// times of single frames are at most kMaxFrameTime (both front-ends cap a
// frame there).
inline constexpr int kMinRate = 30, kMaxRate = 240;
inline constexpr float kMaxFrameTime = 0.1f;

struct Verdict {
  bool verified = false;
  std::string reason; // why it was rejected
  std::string date;
  // The result as the replay made it (the score and distance as the game
  // shows them, rounded up).
  std::int64_t score = 0, distance = 0, coins = 0;
  int jet = 0;
  int controls = 0;
  double seconds = 0; // in flight
  std::int64_t frames = 0;

  Json toJson() const;
  static Verdict fromJson(const Json& j); // throws JsonError
  static Verdict rejected(std::string why);
};

// Why a run of `date` is not taken at `unixNow` ("" when it is): a daily run
// is submitted on its UTC day, or within `graceSeconds` after it.
std::string closedReason(const sim::Date& date, long long unixNow, int graceSeconds);

// The checks that need no replay; "" when the run passes them.
std::string checkRules(const Json& recording, const RunLimits& limits);

// Reads, checks and replays a recording's text.
Verdict verifyRecording(const std::string& text, const ComponentRegistry& registry,
                        const std::string& assetsDir, const RunLimits& limits = {});

} // namespace velora::board
