#pragma once
// The daily board over HTTP for the desktop game, on a thread of its own: a
// request waits in a queue, its answer waits for the frame that asks for it,
// and the game never waits for the network. A submission is signed with the
// player's key (board/identity.h: board-identity.json in the data directory,
// made on first use), under the name the player's settings give, else the one
// kept with the key.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "board/identity.h"
#include "platform/daily_runs.h"
#include "platform/diagnostics.h"

namespace velora::desktop {

class HttpBoard final : public BoardLink {
public:
  // `url` "" for no board: nothing is sent, and no key is made.
  HttpBoard(std::string url, const std::string& keyDir, const std::string& name, const Diagnostics& report);
  // Waits for the request under way (its timeouts bound it); drops the rest.
  ~HttpBoard() override;
  HttpBoard(const HttpBoard&) = delete;
  HttpBoard& operator=(const HttpBoard&) = delete;

  bool isSet() const override { return !url_.empty(); }
  std::string playerName() const override { return who_.name; }
  int submit(const std::string& recording) override;
  int get(const std::string& path) override;
  std::optional<BoardAnswer> answer(int ticket) override;

private:
  struct Request {
    int ticket;
    std::string path, body;
  };
  int queue(Request r);
  void work();

  std::string url_;
  board::Identity who_;
  std::string keyProblem_; // why no key could be had
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> waiting_;
  std::map<int, BoardAnswer> answered_;
  int tickets_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace velora::desktop
