#include "board/client.h"

#include <httplib.h>

#include "platform/json_read.h"

namespace velora::board {

namespace {

// "http://host:port/prefix" -> client of "http://host:port", and "/prefix".
std::pair<std::unique_ptr<httplib::Client>, std::string> connect(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  std::string base = path == std::string::npos ? url : url.substr(0, path);
  std::string prefix = path == std::string::npos ? "" : url.substr(path);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  auto client = std::make_unique<httplib::Client>(base);
  client->set_connection_timeout(10);
  client->set_read_timeout(30);
  client->set_write_timeout(30);
  return {std::move(client), prefix};
}

} // namespace

SubmitResult submitRun(const std::string& url, const Identity& who, const std::string& recording) {
  SubmitResult r;
  auto [client, prefix] = connect(url);
  if (!client->is_valid()) {
    r.error = url + ": not an address the board can be reached at";
    return r;
  }
  const auto res = client->Post(prefix + "/v1/runs", who.submission(recording), "application/json");
  if (!res) {
    r.error = url + ": " + httplib::to_string(res.error());
    return r;
  }
  r.sent = true;
  r.httpStatus = res->status;
  try {
    const Json body = parseJson(res->body);
    if (body.contains("id") && body["id"].is_string()) r.id = body["id"];
    if (body.contains("status") && body["status"].is_string()) r.status = body["status"];
    if (body.contains("error") && body["error"].is_string()) r.error = body["error"];
    if (body.contains("reason") && body["reason"].is_string()) r.error = body["reason"];
  } catch (const JsonError&) {
    r.error = "the board answered " + std::to_string(res->status) + " with no JSON";
  }
  return r;
}

std::optional<std::string> runStatus(const std::string& url, const std::string& id) {
  auto [client, prefix] = connect(url);
  if (!client->is_valid()) return std::nullopt;
  const auto res = client->Get(prefix + "/v1/runs/" + id);
  if (!res || res->status != 200) return std::nullopt;
  return res->body;
}

} // namespace velora::board
