/*
 * Sends requests to the board from one worker thread and gives the game tickets to collect the
 * answers with. queue() adds to `waiting_`, work() takes requests in order and files the replies
 * in `answered_`, and answer() hands each over once. The mutex guards both containers, the ticket
 * count and `stopping_`. A submission that cannot be sent gets a ticket and an answer too, so
 * callers meet errors in one place.
 */
#include "desktop/board_link.h"

#include <stdexcept>

#include "board/client.h"

namespace velora::desktop {

namespace {
// Short enough that quitting never waits long for a board that went quiet.
constexpr board::Timeouts kTimeouts{5, 15};
} // namespace

HttpBoard::HttpBoard(std::string url, const std::string& keyDir, const std::string& name,
                     const Diagnostics& report)
    : url_(std::move(url)) {
  if (url_.empty()) return;
  try {
    who_ = board::loadIdentity(keyDir, name);
  } catch (const std::runtime_error& e) {
    keyProblem_ = std::string("the player's key for the daily board: ") + e.what();
    if (report) report(keyProblem_);
  }
  // Started last, since the worker reads `url_` without the lock. It starts even without a key,
  // because get() needs none.
  thread_ = std::thread([this] { work(); });
}

HttpBoard::~HttpBoard() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  // With no board the thread was never started.
  if (thread_.joinable()) thread_.join();
}

int HttpBoard::queue(Request r) {
  std::lock_guard lock(mutex_);
  r.ticket = ++tickets_;
  if (url_.empty())
    answered_[r.ticket] = BoardAnswer{0, "", "no board is set"};
  else
    waiting_.push_back(std::move(r));
  wake_.notify_one();
  return tickets_;
}

int HttpBoard::submit(const std::string& recording) {
  if (!keyProblem_.empty()) {
    std::lock_guard lock(mutex_);
    answered_[++tickets_] = BoardAnswer{0, "", keyProblem_};
    return tickets_;
  }
  try {
    return queue({0, "/v1/runs", who_.submission(recording)});
  } catch (const std::invalid_argument& e) {
    std::lock_guard lock(mutex_);
    answered_[++tickets_] = BoardAnswer{0, "", e.what()};
    return tickets_;
  }
}

int HttpBoard::get(const std::string& path) { return queue({0, path, {}}); }

std::optional<BoardAnswer> HttpBoard::answer(int ticket) {
  std::lock_guard lock(mutex_);
  const auto it = answered_.find(ticket);
  // Also the result for a ticket already collected.
  if (it == answered_.end()) return std::nullopt;
  BoardAnswer a = std::move(it->second);
  answered_.erase(it);
  return a;
}

void HttpBoard::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    Request r = std::move(waiting_.front());
    waiting_.pop_front();
    // Released during the request, so that the game's calls never wait for the network.
    lock.unlock();
    BoardAnswer a = board::request(url_, r.path, r.body, kTimeouts);
    lock.lock();
    answered_[r.ticket] = std::move(a);
  }
}

} // namespace velora::desktop
