// Fuzz target: a board submission, read as the server reads a request body.
// The first byte chooses the body: 0 takes the rest as the body itself; any
// other value takes the rest as a recording, signed as a player's game signs
// it, so that the reader goes past the signature into the recording's head.
// A refusal (BadSubmission) is clean; anything else is a finding.
#include <sodium.h>

#include "board/identity.h"
#include "board/submission.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velora::board;
  static const Identity player = [] {
    if (sodium_init() < 0) __builtin_trap();
    Identity id;
    unsigned char seed[crypto_sign_SEEDBYTES] = {7};
    crypto_sign_seed_keypair(id.publicKey.data(), id.secretKey.data(), seed);
    id.name = "fuzz";
    return id;
  }();
  if (size == 0) return 0;
  const std::string rest = velora::fuzz::text(data + 1, size - 1);
  std::string body = rest;
  if (data[0] != 0) {
    try {
      body = player.submission(rest);
    } catch (const std::invalid_argument&) {
      return 0; // not UTF-8: no game writes such a recording, and the client refuses it
    }
  }
  try {
    readSubmission(body);
  } catch (const BadSubmission&) {
  }
  return 0;
}
