/*
 * Turns a submission body into a checked Submission, or throws BadSubmission at the first fault.
 * The size, form, name and hex fields are settled first, then the signature is checked over the
 * recording's text as received, and only a recording whose signature matches is parsed for its
 * date and hashed into its id. A libsodium that cannot start throws a plain std::runtime_error
 * instead, so a caller can tell it from a bad body.
 */
#include "board/submission.h"

#include <sodium.h>

#include "board/hex.h"
#include "platform/json_read.h"

namespace velora::board {

namespace {

[[noreturn]] void bad(const std::string& what) { throw BadSubmission(what); }

// N counts bytes while the message counts digits, so a 32-byte key asks for 64 digits.
template <std::size_t N> std::array<unsigned char, N> hexField(const Json& root, const char* key) {
  const auto bytes = fromHex(root[key].get<std::string>(), N);
  if (!bytes) bad(std::string(key) + ": expected " + std::to_string(N * 2) + " hexadecimal digits");
  std::array<unsigned char, N> out{};
  std::copy(bytes->begin(), bytes->end(), out.begin());
  return out;
}

// Takes its argument by value because it removes the description before hashing. The replace
// handler substitutes invalid UTF-8, where the default one would make dump throw.
std::string runId(Json recording) {
  recording.erase("description");
  const std::string canonical = recording.dump(-1, ' ', false, Json::error_handler_t::replace);
  unsigned char hash[16];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(canonical.data()),
                     canonical.size(), nullptr, 0);
  return toHex(hash, sizeof hash);
}

} // namespace

// The recording comes last, so its own line breaks need no escaping.
std::string signedMessage(const std::string& name, const std::string& recording) {
  return "velora daily run\n" + name + "\n" + recording;
}

Submission readSubmission(const std::string& body) {
  if (body.size() > kMaxSubmissionBytes)
    bad("the submission is larger than " + std::to_string(kMaxSubmissionBytes) + " bytes");
  Json root;
  try {
    root = parseJson(body);
  } catch (const JsonError& e) {
    bad("not JSON: " + e.where + ": " + e.problem);
  }
  if (!root.is_object()) bad("a submission is a JSON object");
  try {
    JsonReader(root, "").onlyKeys({"recording", "name", "public_key", "signature"});
  } catch (const JsonError& e) {
    bad(e.where + ": " + e.problem);
  }
  // Once each key is known to hold a string, the get<std::string>() calls below cannot meet a
  // wrong type.
  for (const char* key : {"recording", "name", "public_key", "signature"})
    if (!root.contains(key) || !root[key].is_string()) bad(std::string(key) + ": expected a string");

  Submission s;
  s.recording = root["recording"].get<std::string>();
  s.name = root["name"].get<std::string>();
  if (const std::string why = nameProblem(s.name); !why.empty()) bad("name: " + why);
  s.publicKey = hexField<32>(root, "public_key");
  s.signature = hexField<64>(root, "signature");
  if (s.recording.find('\0') != std::string::npos) bad("recording: holds a NUL character");

  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  const std::string message = signedMessage(s.name, s.recording);
  if (crypto_sign_verify_detached(s.signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size(), s.publicKey.data()) != 0)
    bad("signature: does not match the name and recording for this key");

  Json recording;
  try {
    recording = parseJson(s.recording);
  } catch (const JsonError& e) {
    bad("recording: not JSON: " + e.where + ": " + e.problem);
  }
  if (!recording.is_object() || !recording.contains("daily") || !recording["daily"].is_object() ||
      !recording["daily"].contains("date") || !recording["daily"]["date"].is_string())
    bad("recording: not a daily run (its head has no \"daily\": {\"date\": ...})");
  const auto date = sim::parseDate(recording["daily"]["date"].get<std::string>());
  if (!date) bad("recording: daily.date: expected a date YYYY-MM-DD");
  s.date = *date;
  // The date has to be read before this, since the move gives the parsed recording away.
  s.id = runId(std::move(recording));
  return s;
}

} // namespace velora::board
