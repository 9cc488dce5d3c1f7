/*
 * Keeps a player's signing key and name in a JSON file and builds signed submissions from them.
 * loadIdentity reads the file through read, which checks it before use, or makes a new key pair;
 * it writes the file only when the key is new or the name changed. Writing goes through a
 * temporary file, so a failed write leaves the stored key as it was. Identity::submission signs
 * the name together with the recording and packs both with the public key and signature.
 */
#include "board/identity.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "board/hex.h"
#include "platform/json_read.h"

namespace velora::board {

namespace {

std::runtime_error failure(const std::string& path, const std::string& what) {
  return std::runtime_error(path + ": " + what);
}

void startSodium() {
  // sodium_init returns 1 when the library is already running, so only a negative result is a
  // failure and repeated calls do no harm.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// Written beside the target and renamed into place, owner-only from the start.
void writePrivate(const std::string& path, const std::string& text) {
  const std::string temp = path + "." + std::to_string(::getpid()) + ".part";
  // O_EXCL refuses a temporary file that already exists, so its contents and permissions are never
  // taken over.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw failure(path, std::string("cannot be written (") + std::strerror(errno) + ")");
  // A short write counts as a failure. The fsync comes before the rename so that the final name
  // does not point at data that has yet to reach the disk.
  const bool written =
      ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // Saved here because close and unlink may change errno before the message is made.
  const int code = errno;
  ::close(fd);
  // When the write failed, the rename is not tried and the old file stays.
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw failure(path, std::string("cannot be written (") + std::strerror(written ? errno : code) + ")");
  }
}

Identity read(const std::string& path, const std::string& text) {
  Identity id;
  try {
    const Json j = parseJson(text);
    const JsonReader r(j, "");
    r.onlyKeys({"public_key", "secret_key", "name"});
    const auto pk = fromHex(r["public_key"].text(), 32);
    // libsodium's secret key is 64 bytes, the seed followed by the public key, hence 128 digits.
    const auto sk = fromHex(r["secret_key"].text(), 64);
    if (!pk) r["public_key"].fail("expected 64 hexadecimal digits");
    if (!sk) r["secret_key"].fail("expected 128 hexadecimal digits");
    std::copy(pk->begin(), pk->end(), id.publicKey.begin());
    std::copy(sk->begin(), sk->end(), id.secretKey.begin());
    id.name = r["name"].text();
  } catch (const JsonError& e) {
    throw failure(path, e.where + ": " + e.problem);
  }
  // The public half of an Ed25519 secret key is its last 32 bytes.
  if (!std::equal(id.publicKey.begin(), id.publicKey.end(), id.secretKey.begin() + 32))
    throw failure(path, "the public key is not the secret key's");
  return id;
}

void write(const std::string& path, const Identity& id) {
  const Json j = {{"public_key", id.publicKeyHex()},
                  {"secret_key", toHex(id.secretKey.data(), id.secretKey.size())},
                  {"name", id.name}};
  writePrivate(path, j.dump(2) + "\n");
}

} // namespace

Signature Identity::sign(const std::string& message) const {
  startSodium();
  Signature s{};
  crypto_sign_detached(s.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secretKey.data());
  return s;
}

std::string Identity::publicKeyHex() const { return toHex(publicKey.data(), publicKey.size()); }

std::string Identity::submission(const std::string& recording) const {
  // The name is part of the signed message, so changing it later invalidates the signature.
  const Signature s = sign(signedMessage(name, recording));
  try {
    return Json{{"recording", recording},
                {"name", name},
                {"public_key", publicKeyHex()},
                {"signature", toHex(s.data(), s.size())}}
        .dump();
  } catch (const Json::type_error&) {
    // dump throws type_error when a string is not valid UTF-8.
    throw std::invalid_argument("the recording is not UTF-8 text");
  }
}

std::string identityPath(const std::string& dir) { return dir + "/board-identity.json"; }

Identity loadIdentity(const std::string& dir, const std::string& name) {
  startSodium();
  // An empty name means "keep the stored one", so it is not checked.
  if (!name.empty())
    if (const std::string why = nameProblem(name); !why.empty()) throw std::runtime_error("name: " + why);
  const std::string path = identityPath(dir);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw failure(dir, std::string("cannot be made (") + std::strerror(errno) + ")");
  std::ifstream in(path, std::ios::binary);
  Identity id;
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    id = read(path, text.str());
    // Nothing changed, so the file is not rewritten.
    if (name.empty() || name == id.name) return id;
    id.name = name;
  } else {
    crypto_sign_keypair(id.publicKey.data(), id.secretKey.data());
    // A key that starts with bytes a1 b2 c3 gives "player-a1b2c3", 13 characters and so within the
    // limit for names.
    id.name = name.empty() ? "player-" + id.publicKeyHex().substr(0, 6) : name;
  }
  write(path, id);
  return id;
}

} // namespace velora::board
