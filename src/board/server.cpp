/*
 * Answers the board's HTTP requests in JSON and draws its page, leaving the data to Store and the
 * counting to three rate limiters. The constructor sets up the library's server and registers the
 * routes; bind() must then succeed before serve(), which blocks until stop(). A request other than
 * a POST passes the read limit first, then its route, which calls the store and turns the result
 * into a reply. Errors raised by the store are not caught in the routes: they reach one exception
 * handler, which chooses between 503 and 500.
 */
#include "board/server.h"

#include <ctime>
#include <iostream>

#include <httplib.h>
#include <sys/socket.h>

#include "board/page.h"

namespace velora::board {

namespace {

constexpr int kDefaultLimit = 10, kMaxLimit = 100;

// Bytes that are not valid UTF-8 are replaced in the output; with the JSON library's default,
// dump() would throw on them and a reply would be lost to one odd name.
void reply(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n", "application/json");
}

void error(httplib::Response& res, int status, const std::string& what) {
  reply(res, status, {{"error", what}});
}

// A missing value becomes null, so the key stays in the reply.
template <class T> Json optional(const std::optional<T>& v) { return v ? Json(*v) : Json(); }

Json entryJson(const BoardEntry& e) {
  return {{"rank", e.rank},
          {"name", e.name},
          {"score", e.score},
          {"distance", e.distance},
          {"coins", e.coins},
          {"jet", e.jet},
          {"controls", sim::controlsName(e.controls)},
          {"date", e.date},
          {"id", e.id}};
}

// ?limit=N: 1 to 100, whole digits only.
std::optional<int> limitOf(const httplib::Request& req) {
  if (!req.has_param("limit")) return kDefaultLimit;
  const std::string v = req.get_param_value("limit");
  // Three characters at most keep stoi far from overflow: "007" passes as 7, "999" is left for the
  // range check below, and "0100" is refused here. An empty value is refused too, since stoi would
  // throw on it.
  if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int n = std::stoi(v);
  if (n < 1 || n > kMaxLimit) return std::nullopt;
  return n;
}

} // namespace

BoardServer::BoardServer(Store& store, ServerOptions options)
    : store_(store), options_(std::move(options)), perKey_(options_.submitsPerKey),
      perAddress_(options_.submitsPerAddress), reads_(options_.readsPerAddress),
      http_(std::make_unique<httplib::Server>()) {
  // The library calls this when it starts listening and owns the pool it gets. The thread count is
  // captured by value.
  http_->new_task_queue = [n = options_.threads] {
    return new httplib::ThreadPool(static_cast<std::size_t>(n));
  };
  http_->set_payload_max_length(kMaxSubmissionBytes);
  // Both timeouts are in seconds. A connection occupies one of the pool's threads while it is
  // served, so a stalled client must not hold it for long.
  http_->set_read_timeout(10);
  http_->set_write_timeout(10);
  http_->set_keep_alive_max_count(1000);
  // The library listens with a backlog of 5: under load, connections beyond
  // it wait a second for their SYN to be sent again. The socket is listened
  // on again with a longer one once bound.
  http_->set_socket_options([this](int sock) {
    // Setting this callback replaces the library's own socket options, so address reuse has to be
    // asked for here. Without it a restart could fail to bind while old connections linger on the
    // port.
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Kept for bind(), which has no other way to reach the library's socket.
    listening_ = sock;
  });
  // The browser game on another origin reads the board and submits runs.
  http_->set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  routes();
}

// Defined here because the header only declares httplib::Server, and unique_ptr needs the whole
// type to delete it.
BoardServer::~BoardServer() = default;

bool BoardServer::bind(std::string& error) {
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(options_.host);
  } else {
    // bind_to_port only tells success from failure, so its answer is turned into the form
    // bind_to_any_port gives: the port, or -1.
    port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  // A second listen() on a socket already listening just changes its backlog. Its result is not
  // checked, as the socket works with the shorter one as well.
  if (port_ >= 0 && listening_ >= 0) ::listen(listening_, SOMAXCONN);
  if (port_ < 0) {
    error = options_.host + ":" + std::to_string(options_.port) + ": cannot be bound";
    return false;
  }
  return true;
}

void BoardServer::serve() { http_->listen_after_bind(); }

// To be called from another thread than the one blocked in serve().
void BoardServer::stop() { http_->stop(); }

void BoardServer::routes() {
  httplib::Server& s = *http_;
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    try {
      // DatabaseUnavailable is itself a std::exception, so its handler must stand first, or an
      // outage would be answered with 500. For other errors the client gets a general sentence and
      // the details go to the log.
      std::rethrow_exception(ep);
    } catch (const DatabaseUnavailable&) {
      res.set_header("Retry-After", "1");
      error(res, 503, "the board's database is not answering; try again shortly");
    } catch (const std::exception& e) {
      std::cerr << (std::string("velora-board: ") + e.what() + "\n");
      error(res, 500, "the board could not answer");
    }
  });
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // The library calls this for error statuses set by the routes too; a body already there is
    // their own message and must stay. What remains are the library's own refusals, such as an
    // unknown path or a body over the limit.
    if (!res.body.empty()) return;
    if (res.status == 413)
      return error(res, 413, "a submission is at most " + std::to_string(kMaxSubmissionBytes) + " bytes");
    error(res, res.status, res.status == 404 ? "no such page" : "the request cannot be answered");
  });
  // Every request but a submission counts against its address's reads.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.method == "POST" || reads_.allow(req.remote_addr))
      return httplib::Server::HandlerResponse::Unhandled;
    res.set_header("Retry-After", std::to_string(reads_.retryAfter(req.remote_addr)));
    error(res, 429, "too many requests from this address; try again later");
    return httplib::Server::HandlerResponse::Handled;
  });

  // A browser asks this before it posts JSON from another origin, and sends the run only if the
  // method and the header are allowed. These requests count as reads.
  s.Options("/v1/runs", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Access-Control-Allow-Methods", "POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.status = 204;
  });

  s.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
    // The address is checked before the body is parsed, so a flood from one address costs little.
    // The player's limit has to wait, because the key is known only once the submission has been
    // read.
    if (!perAddress_.allow(req.remote_addr)) {
      res.set_header("Retry-After", std::to_string(perAddress_.retryAfter(req.remote_addr)));
      return error(res, 429, "too many submissions from this address; try again later");
    }
    Submission sub;
    try {
      sub = readSubmission(req.body);
    } catch (const BadSubmission& e) {
      return error(res, 400, e.what());
    }
    const std::string key(reinterpret_cast<const char*>(sub.publicKey.data()), sub.publicKey.size());
    if (!perKey_.allow(key)) {
      res.set_header("Retry-After", std::to_string(perKey_.retryAfter(key)));
      return error(res, 429, "too many submissions from this player; try again later");
    }
    // An empty reason means the day is still open. Otherwise the run is stored all the same, but
    // as rejected.
    const std::string closed =
        closedReason(sub.date, static_cast<long long>(std::time(nullptr)), options_.graceSeconds);
    const Accepted a = store_.submit(sub, req.remote_addr, closed);
    if (a.otherPlayer) return error(res, 409, "this run was submitted by another player");
    Json body = {{"id", a.id}, {"status", a.status}};
    // A run sent again after its day closed keeps the status it has in the store, so one that is
    // queued or verified is answered without a reason.
    if (a.status == "rejected" && !closed.empty()) body["reason"] = closed;
    reply(res, 202, body);
  });

  // Only 32 lowercase hex digits match; another form of id finds no route and ends in the error
  // handler's 404.
  s.Get(R"(/v1/runs/([0-9a-f]{32}))", [this](const httplib::Request& req, httplib::Response& res) {
    const auto st = store_.status(req.matches[1]);
    if (!st) return error(res, 404, "no such run");
    reply(res, 200,
          {{"id", st->id},
           {"status", st->status},
           {"reason", st->reason.empty() ? Json() : Json(st->reason)},
           {"date", st->date},
           {"name", st->name},
           {"score", optional(st->score)},
           {"distance", optional(st->distance)},
           {"coins", optional(st->coins)},
           {"jet", optional(st->jet)},
           {"controls", st->controls ? Json(sim::controlsName(*st->controls)) : Json()},
           {"rank", optional(st->rank)}});
  });

  s.Get(R"(/v1/boards/daily/(\d{4}-\d{2}-\d{2}))",
        [this](const httplib::Request& req, httplib::Response& res) {
          // The pattern fixes only the shape: 2023-13-45 matches it, so parseDate has to decide
          // whether there is such a day.
          const auto date = sim::parseDate(req.matches[1]);
          if (!date) return error(res, 400, "not a date");
          const auto limit = limitOf(req);
          if (!limit) return error(res, 400, "limit: expected a whole number from 1 to 100");
          Json runs = Json::array();
          for (const BoardEntry& e : store_.daily(sim::formatDate(*date), *limit))
            runs.push_back(entryJson(e));
          reply(res, 200, {{"board", "daily"}, {"date", sim::formatDate(*date)}, {"runs", runs}});
        });

  s.Get("/v1/boards/all-time", [this](const httplib::Request& req, httplib::Response& res) {
    const auto limit = limitOf(req);
    if (!limit) return error(res, 400, "limit: expected a whole number from 1 to 100");
    Json runs = Json::array();
    for (const BoardEntry& e : store_.allTime(*limit)) runs.push_back(entryJson(e));
    reply(res, 200, {{"board", "all-time"}, {"runs", runs}});
  });

  s.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
    // The rows are thrown away; what counts is that the query ran. When the database is away it
    // throws, and the exception handler answers 503.
    store_.allTime(1);
    reply(res, 200, {{"status", "ok"}});
  });

  s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
    // Taken once, so that the heading date and the rows agree even if midnight passes between the
    // two queries.
    const std::string today = sim::formatDate(sim::utcToday());
    res.set_content(boardPage(today, store_.daily(today, 20), store_.allTime(20)),
                    "text/html; charset=utf-8");
  });
}

} // namespace velora::board
