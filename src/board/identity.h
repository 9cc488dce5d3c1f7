#pragma once
// A player on the board: an Ed25519 key pair made on first use, and a display
// name. Kept in one file, "board-identity.json", in the key directory (the
// game's data directory unless told another), readable by its owner only.
#include <string>

#include "board/submission.h"

namespace velora::board {

struct Identity {
  PublicKey publicKey{};
  std::array<unsigned char, 64> secretKey{};
  std::string name;

  Signature sign(const std::string& message) const;
  std::string publicKeyHex() const;
  // The submission body for a recording; throws std::invalid_argument when
  // the recording is not UTF-8 (JSON cannot carry it).
  std::string submission(const std::string& recording) const;
};

// The identity in `dir`, made there when none is (with `name`, or a name from
// the key when `name` is empty). A given `name` replaces the stored one.
// Throws std::runtime_error naming the file when it cannot be read or written.
Identity loadIdentity(const std::string& dir, const std::string& name = {});

std::string identityPath(const std::string& dir);

} // namespace velora::board
