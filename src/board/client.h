#pragma once
// `velora-board submit`: signs a recording with the player's key and sends it.
#include <optional>
#include <string>

#include "board/identity.h"
#include "platform/daily_runs.h"

namespace velora::board {

struct SubmitResult {
  bool sent = false;
  int httpStatus = 0;
  std::string id, status, error;
};

// The timeouts of a request, in seconds: to connect, and to read or write.
struct Timeouts {
  int connect = 10, transfer = 30;
};

// One request to the board at URL (http://HOST:PORT, optionally with a path
// prefix before /v1): GET when `body` is empty, else a POST of JSON. Status 0
// and `error` when no answer came.
BoardAnswer request(const std::string& url, const std::string& path, const std::string& body = {},
                    Timeouts timeouts = {});

// POSTs the signed recording.
SubmitResult submitRun(const std::string& url, const Identity& who, const std::string& recording);
// GET URL/v1/runs/ID, as the server's JSON; nothing when unreachable.
std::optional<std::string> runStatus(const std::string& url, const std::string& id);

} // namespace velora::board
