/*
 * Makes the paths asked of the board and turns its JSON answers into rows, a run's state or a line
 * for the player. A body that does not parse becomes an empty result instead of an exception, and
 * the small field readers do the same for a missing or mistyped field. The callers therefore test
 * for an empty result and catch nothing.
 */
#include "daily/board_answers.h"

#include "platform/json_read.h"

namespace velora::daily {

namespace {

std::optional<Json> parsed(const std::string& body) {
  try {
    return parseJson(body);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

std::string text(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// A number written with a fraction, such as 3.0, is not an integer here and gives nothing.
std::optional<std::int64_t> whole(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
  return j[key].get<std::int64_t>();
}

} // namespace

std::string boardPath(const std::string& date, int limit) {
  return "/v1/boards/daily/" + date + "?limit=" + std::to_string(limit);
}

std::string runPath(const std::string& id) { return "/v1/runs/" + id; }

std::optional<std::vector<BoardRow>> readBoard(const std::string& body) {
  const std::optional<Json> j = parsed(body);
  if (!j || !j->is_object() || !j->contains("runs") || !(*j)["runs"].is_array()) return std::nullopt;
  std::vector<BoardRow> rows;
  for (const Json& run : (*j)["runs"]) {
    BoardRow row;
    // A row with missing fields is kept, with 0 or an empty name in their place.
    row.rank = whole(run, "rank").value_or(0);
    row.score = whole(run, "score").value_or(0);
    row.name = text(run, "name");
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<RunState> readRun(const std::string& body) {
  const std::optional<Json> j = parsed(body);
  if (!j || !j->is_object()) return std::nullopt;
  RunState r;
  r.id = text(*j, "id");
  r.status = text(*j, "status");
  r.reason = text(*j, "reason");
  r.rank = whole(*j, "rank");
  // The id and the status are required; the reason and the rank may be missing.
  if (r.id.empty() || r.status.empty()) return std::nullopt;
  return r;
}

std::string trouble(const BoardAnswer& a) {
  switch (a.status) {
  case 0:
    return "THE BOARD CANNOT BE REACHED";
  case 409:
    return "THIS RUN WAS SUBMITTED UNDER ANOTHER PLAYER'S KEY";
  case 413:
    return "THE RUN IS TOO LARGE FOR THE BOARD";
  case 429:
    return "TOO MANY SUBMISSIONS: TRY AGAIN IN A MINUTE";
  case 503:
    return "THE BOARD IS BUSY: TRY AGAIN SOON";
  default:
    break;
  }
  // Other statuses add the body's "error" text when there is one: 400 with {"error":"bad date"}
  // gives "THE BOARD ANSWERED 400: bad date".
  const std::optional<Json> j = parsed(a.body);
  const std::string why = j ? text(*j, "error") : std::string();
  return "THE BOARD ANSWERED " + std::to_string(a.status) + (why.empty() ? "" : ": " + why);
}

} // namespace velora::daily
