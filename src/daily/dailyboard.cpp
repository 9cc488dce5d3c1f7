/*
 * Offers a flown daily run to the board, follows its checking, and shows the day's rows and the
 * best score. Requests return a ticket, and update asks each frame whether its answer has come, so
 * nothing here waits. A submission goes from Idle to Sending, then between Checking and Asking
 * until the board verifies or rejects the run or patience runs out. The table has a ticket of its
 * own and can load meanwhile.
 */
#include "daily/dailyboard.h"

#include "daily/board_answers.h"
#include "platform/engine.h"
#include "state/fields.h"

namespace velora::daily {

namespace {

const Color kGold{1, 0.85f, 0.2f, 1};

// An answer worth asking again for: the board was away, busy or full up.
bool passing(const BoardAnswer& a) { return a.status == 0 || a.status == 429 || a.status >= 500; }

} // namespace

void dailyboard::start() {
  offer.setActive(false);
  status.setText("");
  heading.setText("");
  for (const auto* column : {&ranks, &names, &scores})
    for (const ObjRef& cell : *column) cell.setText("");
  phase = Idle;
  seen = sent = false;
  tim = waited = 0;
}

void dailyboard::update() {
  BoardLink& board = engine().board();
  const DailyFlightOutcome& o = engine().daily().last();
  // Nothing is offered or fetched until the last flight has ended as flown.
  if (o.ending != DailyFlightOutcome::Ending::Flown) return;
  if (!seen) {
    seen = true;
    date = o.date;
    if (!board.isSet()) {
      status.setText("NO BOARD IS SET: THE RUN STAYS ON THIS MACHINE");
      return;
    }
    offer.setActive(true);
    fetchBoard();
  }
  if (!board.isSet()) return;
  // The request is cleared even when it cannot be followed, so a press during sending does not
  // submit again later.
  if (state().dailysubmit.asked) {
    state().dailysubmit.asked = false;
    if (phase == Idle && !sent) submit();
  }
  if (boardTicket)
    if (const auto a = board.answer(boardTicket)) showBoard(*a);
  if (phase == Checking) {
    tim += deltaTime();
    waited += deltaTime();
    // waited adds up over all the Checking frames since the submission, while tim starts again at
    // each question.
    if (waited > patience) {
      status.setText("THE BOARD HAS NOT CHECKED THE RUN YET: LOOK AGAIN LATER");
      phase = Idle;
    } else if (tim > every) {
      tim = 0;
      ticket = board.get(runPath(runId));
      phase = Asking;
    }
  } else if (phase == Sending || phase == Asking) {
    if (const auto a = board.answer(ticket)) follow(*a);
  }
}

void dailyboard::submit() {
  offer.setActive(false);
  status.setText("SENDING THE RUN...");
  ticket = engine().board().submit(engine().daily().last().recording);
  phase = Sending;
  waited = tim = 0;
}

// The board's answer to the submission, or to a question about the run.
void dailyboard::follow(const BoardAnswer& a) {
  const bool sending = phase == Sending;
  // A submission is answered with 202 and a question about the run with 200; any other status
  // gives no run.
  const std::optional<RunState> run =
      a.status == (sending ? kAccepted : kOk) ? readRun(a.body) : std::nullopt;
  if (!run) {
    if (!sending && passing(a)) {
      phase = Checking; // ask again
      return;
    }
    status.setText(a.status == kAccepted || a.status == kOk ? "THE BOARD'S ANSWER CANNOT BE READ"
                                                            : trouble(a));
    // After a passing failure the player may send again, as sent is still false.
    if (sending && passing(a)) offer.setActive(true);
    phase = Idle;
    return;
  }
  sent = true;
  runId = run->id;
  if (run->status == "verified") {
    status.setText("VERIFIED: RANK " + (run->rank ? std::to_string(*run->rank) : std::string("-")));
    // The table is fetched again, since the verified run may now be on it.
    fetchBoard();
    phase = Idle;
  } else if (run->status == "rejected") {
    status.setText("REJECTED: " + run->reason);
    phase = Idle;
  } else {
    status.setText("THE BOARD IS REPLAYING THE RUN...");
    phase = Checking;
  }
}

void dailyboard::fetchBoard() {
  // Asks for as many rows as there are rank cells.
  boardTicket = engine().board().get(boardPath(date, static_cast<int>(ranks.size())));
}

void dailyboard::showBoard(const BoardAnswer& a) {
  // Ticket 0 means no answer is awaited, so this one is shown once.
  boardTicket = 0;
  const auto rows = a.status == kOk ? readBoard(a.body) : std::nullopt;
  if (!rows) {
    heading.setText(a.status == kOk ? "THE BOARD'S ANSWER CANNOT BE READ" : trouble(a));
    return;
  }
  heading.setText(rows->empty() ? "NO RUNS ON THE BOARD OF " + date + " YET" : "THE BOARD OF " + date);
  const std::string me = engine().board().playerName();
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    const BoardRow* row = i < rows->size() ? &(*rows)[i] : nullptr;
    const Color& colour = row && row->name == me ? kGold : kWhite;
    const auto cell = [&](const std::vector<ObjRef>& column, const std::string& text) {
      // The ranks set the number of rows; a shorter column just has no cell for the later ones.
      if (i >= column.size()) return;
      column[i].setText(text);
      column[i].setColor(colour);
    };
    ranks[i].setText(row ? std::to_string(row->rank) : "");
    cell(names, row ? row->name : "");
    cell(scores, row ? std::to_string(row->score) : "");
  }
}

void dailybest::start() {
  self().setText("");
  BoardLink& board = engine().board();
  // With no board set the ticket stays 0, and update then does nothing.
  ticket = board.isSet() ? board.get(boardPath(engine().daily().today(), 1)) : 0;
}

void dailybest::update() {
  if (!ticket) return;
  const auto a = engine().board().answer(ticket);
  if (!a) return;
  ticket = 0;
  const auto rows = a->status == kOk ? readBoard(a->body) : std::nullopt;
  if (!rows)
    self().setText("THE DAILY BOARD CANNOT BE REACHED");
  else if (rows->empty())
    self().setText("TODAY'S BEST: NO RUNS YET");
  else
    self().setText("TODAY'S BEST: " + std::to_string(rows->front().score) + " BY " + rows->front().name);
}

} // namespace velora::daily
