#pragma once
// The daily run as the game's components reach it: the host flies the day's
// run on an engine of its own (the fair start, apart from the player's store),
// and a board, when the player has set one, takes the recording and answers.
// Both answer on later frames; nothing waits in a handler.
#include <optional>
#include <string>

namespace velora {

// How the last daily flight went, as its host saw it.
struct DailyFlightOutcome {
  enum class Ending {
    None,      // no flight asked for yet
    Flying,    // under way (the asking scene sees it only between frames)
    Flown,     // the flight is over: the result and the recording are here
    Restarted, // the play scene was loaded again once the flight had begun
    Left,      // the run went to another scene (`leftFor`) before its end
  };
  int number = 0; // the fly() this answers
  Ending ending = Ending::None;
  std::string date; // YYYY-MM-DD
  float score = 0, distance = 0, coins = 0;
  std::string leftFor;
  std::string recording; // the recording's text, as written
  std::string keptAt;    // where the recording was written ("" when nowhere lasting)
};

class DailyRuns {
public:
  virtual ~DailyRuns() = default;
  // The day of the daily run, "YYYY-MM-DD" (UTC, or the day the host was given).
  virtual std::string today() const = 0;
  // The run of `date` is flown from the next frame; returns its number.
  virtual int fly(const std::string& date) = 0;
  virtual const DailyFlightOutcome& last() const = 0;
};

// An answer of the board: its HTTP status and body (JSON), or status 0 and
// why it was not reached.
struct BoardAnswer {
  int status = 0;
  std::string body;
  std::string error;
};

// The board, reached only when the player has set its address.
class BoardLink {
public:
  virtual ~BoardLink() = default;
  virtual bool isSet() const = 0;
  // The player's name on the board.
  virtual std::string playerName() const = 0;
  // Each request returns a ticket whose answer comes on a later frame.
  // submit(): the recording signed with the player's key, POST /v1/runs.
  virtual int submit(const std::string& recording) = 0;
  // get(): GET PATH (from /v1/...).
  virtual int get(const std::string& path) = 0;
  // Nothing while the request is under way; the answer once, then nothing.
  virtual std::optional<BoardAnswer> answer(int ticket) = 0;
};

// No daily run and no board: what an engine without them has (a flight's own
// engine, or a program that offers neither).
class DailyOff final : public DailyRuns, public BoardLink {
public:
  std::string today() const override { return "1970-01-01"; }
  int fly(const std::string&) override { return 0; }
  const DailyFlightOutcome& last() const override { return none_; }
  bool isSet() const override { return false; }
  std::string playerName() const override { return {}; }
  int submit(const std::string&) override { return 0; }
  int get(const std::string&) override { return 0; }
  std::optional<BoardAnswer> answer(int) override { return std::nullopt; }

private:
  DailyFlightOutcome none_;
};

} // namespace velora
