#pragma once
// `velora-board submit`: signs a recording with the player's key and sends it.
#include <optional>
#include <string>

#include "board/identity.h"

namespace velora::board {

struct SubmitResult {
  bool sent = false;
  int httpStatus = 0;
  std::string id, status, error;
};

// POSTs the signed recording to URL (http://HOST:PORT, optionally with a path
// prefix before /v1).
SubmitResult submitRun(const std::string& url, const Identity& who, const std::string& recording);
// GET URL/v1/runs/ID, as the server's JSON; nothing when unreachable.
std::optional<std::string> runStatus(const std::string& url, const std::string& id);

} // namespace velora::board
