#pragma once
// The board's HTTP API and its page.
//
//   POST /v1/runs                         a submission -> 202 {"id", "status"}
//   GET  /v1/runs/ID                      {"id", "status", "reason", "score", "rank", ...}
//   GET  /v1/boards/daily/YYYY-MM-DD      ?limit=N (1 to 100, 10 unless given)
//   GET  /v1/boards/all-time              ?limit=N
//   GET  /v1/health                       200 while the database answers
//   GET  /                                the day's board and the all-time board as a page
#include <memory>
#include <string>

#include "board/rate_limit.h"
#include "board/store.h"

namespace httplib {
class Server;
}

namespace velora::board {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;               // 0: any free port
  double submitsPerKey = 10;     // a minute, per player key
  double submitsPerAddress = 60; // a minute, per client address
  double readsPerAddress = 600;  // a minute, per client address, every other request
  // How long after its UTC day a daily run may still be submitted (a run
  // begun before midnight ends after it).
  int graceSeconds = 3600;
  int threads = 32;
};

class BoardServer {
public:
  BoardServer(Store& store, ServerOptions options);
  ~BoardServer();
  // Binds; false with `error` when the address cannot be taken. Then port()
  // is the port bound.
  bool bind(std::string& error);
  int port() const { return port_; }
  // Serves until stop().
  void serve();
  void stop();

private:
  void routes();
  Store& store_;
  ServerOptions options_;
  RateLimit perKey_, perAddress_, reads_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = 0;
  int listening_ = -1;
};

} // namespace velora::board
