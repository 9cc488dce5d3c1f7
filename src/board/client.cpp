/*
 * Sends HTTP requests to a board and turns the answers into plain structs. Both submitRun and
 * runStatus go through request, which splits the URL with connect, makes one call on a new client
 * and reports a failed connection as status 0 with an error text. submitRun signs the recording
 * first and then picks known string fields out of the JSON answer; runStatus hands the body back
 * unparsed.
 */
#include "board/client.h"

#include <httplib.h>

#include "platform/json_read.h"

namespace velora::board {

namespace {

// "http://host:port/prefix" -> client of "http://host:port", and "/prefix".
std::pair<std::unique_ptr<httplib::Client>, std::string> connect(const std::string& url, Timeouts t) {
  const std::size_t scheme = url.find("://");
  const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  std::string base = path == std::string::npos ? url : url.substr(0, path);
  std::string prefix = path == std::string::npos ? "" : url.substr(path);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  auto client = std::make_unique<httplib::Client>(base);
  client->set_connection_timeout(t.connect);
  client->set_read_timeout(t.transfer);
  client->set_write_timeout(t.transfer);
  return {std::move(client), prefix};
}

} // namespace

BoardAnswer request(const std::string& url, const std::string& path, const std::string& body,
                    Timeouts timeouts) {
  BoardAnswer a;
  auto [client, prefix] = connect(url, timeouts);
  if (!client->is_valid()) {
    a.error = url + ": not an address the board can be reached at";
    return a;
  }
  const auto res =
      body.empty() ? client->Get(prefix + path) : client->Post(prefix + path, body, "application/json");
  if (!res) {
    a.error = url + ": " + httplib::to_string(res.error());
    return a;
  }
  a.status = res->status;
  a.body = res->body;
  return a;
}

SubmitResult submitRun(const std::string& url, const Identity& who, const std::string& recording) {
  SubmitResult r;
  const BoardAnswer a = request(url, "/v1/runs", who.submission(recording));
  if (a.status == 0) {
    r.error = a.error;
    return r;
  }
  // Any HTTP answer counts as sent, a refusal too; the caller judges httpStatus.
  r.sent = true;
  r.httpStatus = a.status;
  try {
    const Json body = parseJson(a.body);
    // Fields that are absent or not strings are skipped, so the defaults stay.
    if (body.contains("id") && body["id"].is_string()) r.id = body["id"];
    if (body.contains("status") && body["status"].is_string()) r.status = body["status"];
    if (body.contains("error") && body["error"].is_string()) r.error = body["error"];
    // Read after "error", so a reason replaces it when the answer has both.
    if (body.contains("reason") && body["reason"].is_string()) r.error = body["reason"];
  } catch (const JsonError&) {
    r.error = "the board answered " + std::to_string(a.status) + " with no JSON";
  }
  return r;
}

std::optional<std::string> runStatus(const std::string& url, const std::string& id) {
  const BoardAnswer a = request(url, "/v1/runs/" + id);
  // No answer has status 0 and ends here as well, so a caller that polls can simply try again.
  if (a.status != 200) return std::nullopt;
  return a.body;
}

} // namespace velora::board
