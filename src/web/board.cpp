/*
 * Sends requests to the board through the page's fetch and keeps the answers until they are asked
 * for. submit and get hand a numbered ticket to JavaScript, velora_board_answer brings the result
 * back under that ticket, and answer hands it over once. A submission first waits for the key that
 * boardStart prepares in the background, while a get goes out without it.
 */
#include "web/board.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

namespace velora::web {

namespace {

FetchBoard* board = nullptr; // the page's one board, for the answers

// The JavaScript below keeps its own layout (clang-format would take its
// regular expressions apart).
// clang-format off

// The player's key: read from localStorage, or made and kept there; the name
// given replaces the kept one. Module.veloraBoard holds it once it is ready
// (`ready`, a promise), with what went wrong in `problem`.
EM_JS(void, boardStart, (const char* nameText), {
  var given = UTF8ToString(nameText);
  var hex = function(bytes) {
    return Array.from(new Uint8Array(bytes), function(b) { return b.toString(16).padStart(2, "0"); }).join("");
  };
  var unhex = function(text) {
    var out = new Uint8Array(text.length / 2);
    for (var i = 0; i < out.length; ++i) out[i] = parseInt(text.substr(i * 2, 2), 16);
    return out;
  };
  // Base64url (a JSON Web Key's form) by swapping two characters of base64.
  var b64url = function(bytes) {
    return btoa(String.fromCharCode.apply(null, bytes)).split("+").join("-").split("/").join("_").split("=")[0];
  };
  var unb64url = function(text) {
    // atob accepts text without padding, which a JSON Web Key leaves off: 32 bytes come as 43
    // characters.
    var s = atob(text.split("-").join("+").split("_").join("/"));
    return Uint8Array.from(s, function(c) { return c.charCodeAt(0); });
  };
  var board = Module.veloraBoard = {name: given, problem: ""};
  var keep = function(id) {
    // Storage may be denied or full; the key then lasts only as long as the page.
    try { localStorage.setItem("velora-board-identity", JSON.stringify(id)); } catch (e) {}
  };
  board.ready = (async function() {
    if (!window.crypto || !crypto.subtle) throw new Error("this page has no WebCrypto (it needs https or localhost)");
    var id = null;
    try { id = JSON.parse(localStorage.getItem("velora-board-identity") || "null"); } catch (e) {}
    // Missing, unreadable or misshapen data leads to a new key, which replaces what was stored.
    if (!id || !/^[0-9a-f]{64}$/.test(id.public_key) || !/^[0-9a-f]{128}$/.test(id.secret_key)) {
      var pair = await crypto.subtle.generateKey({name: "Ed25519"}, true, ["sign", "verify"]);
      var jwk = await crypto.subtle.exportKey("jwk", pair.privateKey);
      var seed = unb64url(jwk.d), pub = unb64url(jwk.x);
      id = {public_key: hex(pub), secret_key: hex(seed) + hex(pub), name: "player-" + hex(pub).substr(0, 6)};
    }
    if (given) id.name = given;
    keep(id);
    board.name = id.name;
    board.publicKey = id.public_key;
    var secret = unhex(id.secret_key);
    // The first 32 bytes are the seed (d), the rest the public key (x); the imported key can sign
    // but not be exported.
    board.key = await crypto.subtle.importKey("jwk", {kty: "OKP", crv: "Ed25519", d: b64url(secret.slice(0, 32)),
      x: b64url(secret.slice(32)), ext: true}, {name: "Ed25519"}, false, ["sign"]);
    board.hex = hex;
  })();
  board.ready.catch(function(e) { board.problem = String(e && e.message || e); });
});

// The caller owns the returned copy and must free it.
EM_JS(char*, boardName, (), {
  var name = Module.veloraBoard ? Module.veloraBoard.name : "";
  var n = lengthBytesUTF8(name) + 1;
  var p = _malloc(n);
  stringToUTF8(name, p, n);
  return p;
});

// Sends a request; `sign` makes the body a submission of the recording in
// `body`. The answer comes back through velora_board_answer.
EM_JS(void, boardFetch, (int ticket, const char* urlText, const char* bodyText, int sign), {
  var url = UTF8ToString(urlText), body = UTF8ToString(bodyText);
  var deliver = function(status, text, error) {
    var put = function(s) {
      var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    };
    var t = put(text), e = put(error);
    Module._velora_board_answer(ticket, status, t, e);
    _free(t);
    _free(e);
  };
  (async function() {
    var init = {method: "GET"};
    if (sign) {
      var board = Module.veloraBoard;
      // Rejects when the key could not be made, which ends in the catch below with no request
      // sent.
      await board.ready;
      // The signed text is the heading, the name and the recording, split by line feeds, so the
      // name sent must be the one signed.
      var message = new TextEncoder().encode("velora daily run\n" + board.name + "\n" + body);
      var signature = await crypto.subtle.sign({name: "Ed25519"}, board.key, message);
      init = {method: "POST", headers: {"Content-Type": "application/json"},
              body: JSON.stringify({recording: body, name: board.name, public_key: board.publicKey,
                                    signature: board.hex(signature)})};
    }
    // fetch resolves for an error status too, so a 404 arrives with its status and text; status 0
    // means that no answer came.
    var response = await fetch(url, init);
    deliver(response.status, await response.text(), "");
  })().catch(function(e) {
    var problem = Module.veloraBoard && Module.veloraBoard.problem;
    deliver(0, "", problem || String(e && e.message || e));
  });
});

// clang-format on

} // namespace

// submit adds a path that begins with a slash, so the ones at the address's end go.
FetchBoard::FetchBoard(std::string url, const std::string& name) : url_(std::move(url)) {
  while (!url_.empty() && url_.back() == '/') url_.pop_back();
  board = this;
  if (!url_.empty()) boardStart(name.c_str());
}

FetchBoard::~FetchBoard() { board = nullptr; }

std::string FetchBoard::playerName() const {
  char* name = boardName();
  std::string s(name);
  std::free(name);
  return s;
}

int FetchBoard::submit(const std::string& recording) {
  ++tickets_;
  // Without a board the answer is ready at once, so the caller polls the same way.
  if (url_.empty())
    answered_[tickets_] = BoardAnswer{0, "", "no board is set"};
  else
    boardFetch(tickets_, (url_ + "/v1/runs").c_str(), recording.c_str(), 1);
  return tickets_;
}

int FetchBoard::get(const std::string& path) {
  ++tickets_;
  if (url_.empty())
    answered_[tickets_] = BoardAnswer{0, "", "no board is set"};
  else
    boardFetch(tickets_, (url_ + path).c_str(), "", 0);
  return tickets_;
}

std::optional<BoardAnswer> FetchBoard::answer(int ticket) {
  const auto it = answered_.find(ticket);
  // Empty while the request is under way, and again after the answer was taken.
  if (it == answered_.end()) return std::nullopt;
  BoardAnswer a = std::move(it->second);
  answered_.erase(it);
  return a;
}

} // namespace velora::web

// The page's fetch has its answer.
extern "C" EMSCRIPTEN_KEEPALIVE void velora_board_answer(int ticket, int status, const char* body,
                                                         const char* error) {
  // A fetch may end after the board is gone; its answer is then dropped. The page frees both
  // strings on return, so no pointer to them may be kept.
  if (velora::web::board) velora::web::board->answered(ticket, velora::BoardAnswer{status, body, error});
}
