/*
 * Turns JSON text into a tree and reads typed values out of it, reporting problems as a JsonError
 * that carries a place. Text passes a NUL check and a nesting check before the parser builds
 * anything; reading from a file puts the file's name in front of the place. A JsonReader then
 * walks the tree: each step down returns a new reader with a longer place, and each value is
 * checked before it is converted. Readers point into the tree, so it must outlive them.
 */
#include "platform/json_read.h"

#include <algorithm>
#include <cmath>

#include "platform/text_file.h"

namespace velora {

namespace {

std::string lineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Counts brackets outside strings; in text that parses, that is the nesting.
void checkDepth(const std::string& text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        throw JsonError(lineAndColumn(text, i),
                        "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } else if (c == ']' || c == '}') {
      // Malformed text can take this below zero; the parser then rejects that text.
      --depth;
    }
  }
}

void render(const Json& j, int depth, std::string& out) {
  if (!j.is_array() && !j.is_object()) {
    out += j.dump();
    return;
  }
  const bool array = j.is_array();
  if (j.empty() || depth == 0) {
    out += j.empty() ? (array ? "[]" : "{}") : (array ? "[...]" : "{...}");
    return;
  }
  out += array ? '[' : '{';
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it != j.begin()) out += ", ";
    // The length is that of the whole output so far, shared by all levels, so once it passes 80
    // each enclosing level also stops at its next element. A single long string is still appended
    // whole; excerpt() cuts it.
    if (out.size() > 80) {
      out += "...";
      break;
    }
    if (!array) out += Json(it.key()).dump() + ": ";
    render(*it, depth - 1, out);
  }
  out += array ? ']' : '}';
}

} // namespace

// The base class is initialised first, so the message is built before both strings are moved from.
JsonError::JsonError(std::string place, std::string what)
    : std::runtime_error(place + ": " + what), where(std::move(place)), problem(std::move(what)) {}

Json parseJson(const std::string& text) {
  // JSON has no place for a raw NUL, not even in a string; the parser would
  // take it for the end of the text.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    throw JsonError(lineAndColumn(text, nul),
                    "a NUL byte, which JSON does not allow (in a string it is written \\u0000)");
  checkDepth(text);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser counts bytes from 1, with 0 for no position: byte 5 is offset 4.
    throw JsonError(lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1),
                    std::string("not valid JSON: ") + e.what());
  } catch (const Json::exception& e) {
    // A number too large for a double: the message quotes it.
    const std::string what = e.what();
    const auto open = what.find('\''), close = what.rfind('\'');
    // Without a quoted part both searches give npos, open < close is false, and the place falls
    // back to "the text".
    const auto at = open < close ? text.find(what.substr(open + 1, close - open - 1)) : std::string::npos;
    throw JsonError(at == std::string::npos ? "the text" : lineAndColumn(text, at),
                    "not valid JSON: " + what);
  }
}

Json readJsonFile(const std::string& file) {
  std::string text, why;
  if (!readTextFile(file, text, why)) throw JsonError(file, "cannot be read (" + why + ")");
  try {
    return parseJson(text);
  } catch (const JsonError& e) {
    throw JsonError(file + ": " + e.where, e.problem);
  }
}

bool isFloat(const Json& j) {
  // Below this magnitude a double rounds to a finite float (FLT_MAX plus half an ulp).
  constexpr double kFloatLimit = 0x1.ffffffp+127;
  // The comparison is strict because a value exactly at the limit would round to infinity; NaN
  // fails it too.
  return j.is_number() && std::fabs(j.get<double>()) < kFloatLimit;
}

bool isInt32(const Json& j) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  return d >= -2147483648.0 && d <= 2147483647.0 && d == std::floor(d);
}

std::string excerpt(const Json& j) {
  std::string s;
  render(j, 3, s);
  // 97 bytes and the three dots make 100, the longest result.
  return s.size() > 100 ? s.substr(0, 97) + "..." : s;
}

void JsonReader::fail(const std::string& problem) const { throw JsonError(where_, problem); }

JsonReader JsonReader::operator[](const std::string& key) const {
  object();
  const auto it = json_->find(key);
  // A missing member is reported at the object's own place, as the member has none.
  if (it == json_->end()) fail("needs \"" + key + "\"");
  return JsonReader(*it, at(key));
}

JsonReader JsonReader::operator[](std::size_t i) const {
  if (i >= array()) fail("needs an element " + std::to_string(i));
  return JsonReader((*json_)[i], where_ + "[" + std::to_string(i) + "]");
}

const JsonReader& JsonReader::object() const {
  if (!json_->is_object()) fail("expected an object");
  return *this;
}

const JsonReader& JsonReader::onlyKeys(std::initializer_list<const char*> keys) const {
  object();
  for (auto it = json_->begin(); it != json_->end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      throw JsonError(at(it.key()), "unknown key");
  return *this;
}

std::size_t JsonReader::array() const {
  if (!json_->is_array()) fail("expected an array");
  return json_->size();
}

bool JsonReader::boolean() const {
  if (!json_->is_boolean()) fail("expected true or false");
  return json_->get<bool>();
}

float JsonReader::number() const {
  if (!json_->is_number()) fail("expected a number");
  if (!isFloat(*json_)) fail("number out of the range of a 32-bit float");
  return static_cast<float>(json_->get<double>());
}

double JsonReader::real() const {
  if (!json_->is_number() || !std::isfinite(json_->get<double>())) fail("expected a number");
  return json_->get<double>();
}

int JsonReader::whole() const {
  // This also refuses values that are not numbers, so the conversion below sees only whole numbers
  // in range.
  if (!isInt32(*json_)) fail("expected a whole number (of 32 bits)");
  return static_cast<int>(json_->get<double>());
}

std::string JsonReader::text() const {
  if (!json_->is_string()) fail("expected a string");
  return json_->get<std::string>();
}

std::string JsonReader::name() const {
  // The type is tested first because get_ref throws the library's own exception on anything but a
  // string.
  if (!json_->is_string() || json_->get_ref<const std::string&>().empty())
    fail("expected a non-empty string");
  return json_->get<std::string>();
}

// An absent key leaves `out` as the caller set it, so defaults go in beforehand. A present key
// must have the right type: null fails, it does not mean absent.
void JsonReader::optional(const std::string& key, bool& out) const {
  if (has(key)) out = (*this)[key].boolean();
}
void JsonReader::optional(const std::string& key, float& out) const {
  if (has(key)) out = (*this)[key].number();
}
void JsonReader::optional(const std::string& key, std::string& out) const {
  if (has(key)) out = (*this)[key].text();
}
void JsonReader::optional(const std::string& key, Vec3& out) const {
  if (has(key)) out = (*this)[key].vec<3>();
}

} // namespace velora
