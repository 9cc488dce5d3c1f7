#pragma once
#include "platform/daily_runs.h"
#include "platform/registry.h"

namespace velora::daily {

// The board on the daily run's screen, once the flight is flown. With no
// board set, `status` says that the run stays on this machine, and nothing is
// sent. With one, the day's board shows (its first rows: rank, name and score,
// the player's own name in gold) and `offer` (SUBMIT) is offered. A submit
// (dailysubmit.asked) sends the run's recording; the board replays it, and
// the screen asks after it every `every` seconds until it is verified (its
// rank shows, and the board again) or rejected (with why), for at most
// `patience` seconds. A submission the board did not take in (unreachable,
// busy, too many) may be made again.
class dailyboard : public Component {
public:
  ObjRef offer;
  ObjRef status;
  ObjRef heading;
  std::vector<ObjRef> ranks;
  std::vector<ObjRef> names;
  std::vector<ObjRef> scores;
  float every = 1;
  float patience = 120;

  void start() override;
  void update() override;

  VELORA_FIELDS(offer, status, heading, ranks, names, scores, every, patience, phase, tim, waited, seen, sent)

private:
  enum Phase { Idle, Sending, Checking, Asking };
  void submit();
  void follow(const BoardAnswer& a);
  void fetchBoard();
  void showBoard(const BoardAnswer& a);

  int phase = Idle;
  float tim = 0;     // since the board was last asked about the run
  float waited = 0;  // since the run was sent
  bool seen = false; // the flown run has been seen
  bool sent = false; // the board has the run
  int ticket = 0, boardTicket = 0;
  std::string runId, date;
};

// Today's best on the daily board, on the menu, when a board is set; nothing
// otherwise.
class dailybest : public Component {
public:
  void start() override;
  void update() override;

private:
  int ticket = 0;
};

} // namespace velora::daily
