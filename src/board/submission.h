#pragma once
// A submission: a daily run's recording, signed by the player who flew it.
//
//   {"recording": TEXT, "name": NAME, "public_key": HEX, "signature": HEX}
//
// TEXT is the recording file exactly as written; the Ed25519 signature
// (64 bytes) is over signedMessage(NAME, TEXT) with the player's key
// (32 bytes), so neither the run nor the name can be changed by anyone else.
// The body is read with the game's JSON reader and its nesting limit.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "board/names.h"
#include "sim/daily.h"

namespace velora::board {

// What one submission may be, in bytes: the body, and the recording in it.
// A daily run at 60 frames a second with input changing every frame writes
// about 30 KiB a minute; an hour of it fits.
inline constexpr std::size_t kMaxSubmissionBytes = 4u << 20;

using PublicKey = std::array<unsigned char, 32>;
using Signature = std::array<unsigned char, 64>;

struct BadSubmission : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Submission {
  std::string recording;
  std::string name;
  PublicKey publicKey{};
  Signature signature{};
  // From the recording's head.
  sim::Date date;
  // The run's identity: the same inputs from the same start, however the
  // file is spaced or described (hex of a 16-byte BLAKE2b of the recording's
  // canonical JSON without its description).
  std::string id;
};

std::string signedMessage(const std::string& name, const std::string& recording);

// Reads and checks a body: its form, the name, the signature, the recording's
// head. Throws BadSubmission naming the place.
Submission readSubmission(const std::string& body);

} // namespace velora::board
