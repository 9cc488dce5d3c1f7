#pragma once
// What the daily run's screens read of the board's answers (docs/BOARD.md,
// "The API"), and the words for one that is not what was hoped for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/daily_runs.h"

namespace velora::daily {

inline constexpr int kAccepted = 202, kOk = 200;

// GET /v1/boards/daily/DATE?limit=N
std::string boardPath(const std::string& date, int limit);
// GET /v1/runs/ID
std::string runPath(const std::string& id);

struct BoardRow {
  std::int64_t rank = 0, score = 0;
  std::string name;
};
// A board's runs, best first; nothing when the body is not a board.
std::optional<std::vector<BoardRow>> readBoard(const std::string& body);

// A run's state on the board: "queued", "verified" or "rejected", with why it
// was rejected, or its rank among the day's players once verified.
struct RunState {
  std::string id, status, reason;
  std::optional<std::int64_t> rank;
};
// Nothing when the body is not a run's state.
std::optional<RunState> readRun(const std::string& body);

// One line for the player about an answer that is not the one asked for.
std::string trouble(const BoardAnswer& answer);

} // namespace velora::daily
