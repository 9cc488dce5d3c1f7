#pragma once
// The daily board in the browser, with fetch: a request goes out at once and
// its answer arrives between frames, for the frame that asks for it. A
// submission is signed with WebCrypto's Ed25519 under the player's key, kept
// in the page's localStorage ("velora-board-identity") in the form of the
// desktop game's board-identity.json ({"public_key", "secret_key", "name"},
// hexadecimal; the secret key is the 32-byte seed and then the public key, as
// libsodium has it), made on first use.
#include <map>
#include <string>

#include "platform/daily_runs.h"

namespace velora::web {

class FetchBoard final : public BoardLink {
public:
  // `url` "" for no board; `name` "" for the one kept with the key.
  FetchBoard(std::string url, const std::string& name);
  ~FetchBoard() override;
  FetchBoard(const FetchBoard&) = delete;
  FetchBoard& operator=(const FetchBoard&) = delete;

  bool isSet() const override { return !url_.empty(); }
  std::string playerName() const override;
  int submit(const std::string& recording) override;
  int get(const std::string& path) override;
  std::optional<BoardAnswer> answer(int ticket) override;

  // From the page, when a request has its answer.
  void answered(int ticket, BoardAnswer a) { answered_[ticket] = std::move(a); }

private:
  std::string url_;
  int tickets_ = 0;
  std::map<int, BoardAnswer> answered_;
};

} // namespace velora::web
