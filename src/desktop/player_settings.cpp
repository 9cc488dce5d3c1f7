#include "desktop/player_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "board/names.h"
#include "platform/format.h"
#include "platform/safe_files.h"
#include "platform/settings.h"
#include "platform/text_file.h"

namespace velora::desktop {

namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view s) {
  // std::isspace is undefined for a negative char, hence the cast, which matters for bytes above
  // 127.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool whole(std::string_view s, int lo, int hi, int& out) {
  long long v = 0;
  if (!parseWhole(s, lo, hi, v)) return false;
  out = static_cast<int>(v);
  return true;
}

// The lowered copy has the same length as `s`, so the offset found in it fits both: "1280X720"
// splits at 4. Spaces around the x are refused, since whole() takes digits only. Both halves must
// pass before `out` is set, so a bad height never leaves a new width behind.
bool size(const std::string& s, glm::ivec2& out) {
  const std::size_t x = lower(s).find('x');
  glm::ivec2 v;
  if (x == std::string::npos || !whole(std::string_view(s).substr(0, x), 16, 16384, v.x) ||
      !whole(std::string_view(s).substr(x + 1), 16, 16384, v.y))
    return false;
  out = v;
  return true;
}

// Nothing, or http:// or https:// and a host, with no space.
bool address(const std::string& s, std::string& out) {
  const bool web = s.starts_with("http://") || s.starts_with("https://");
  if (!s.empty() && (!web || s.find_first_of(" \t") != std::string::npos || s.ends_with("//"))) return false;
  out = s;
  return true;
}

bool boardName(const std::string& s, std::string& out) {
  if (!s.empty() && !board::nameProblem(s).empty()) return false;
  out = s;
  return true;
}

// A line of the file: one of the player's options, or one of the desktop's
// own (the window's size, the daily board).
struct Setting {
  const char* key;
  const char* expected;                 // what a value must be, for the messages
  const char* comment;                  // for a new file
  const PlayerOption* option = nullptr; // none: the desktop's own, read and written by these
  bool (*readOwn)(const std::string&, PlayerSettings&) = nullptr;
  std::string (*writeOwn)(const PlayerSettings&) = nullptr;

  bool read(const std::string& v, PlayerSettings& s) const {
    return option ? option->read(v, s.options) : readOwn(v, s);
  }
  std::string write(const PlayerSettings& s) const { return option ? option->text(s.options) : writeOwn(s); }
};

std::vector<Setting> makeSettings() {
  std::vector<Setting> all;
  for (const PlayerOption& o : playerOptions()) all.push_back({o.name, o.expected, o.comment, &o});
  all.push_back({"window_size", "WIDTHxHEIGHT, each 16 to 16384, e.g. 1280x720",
                 "WIDTHxHEIGHT, kept as the window was", nullptr,
                 [](const std::string& v, PlayerSettings& s) { return size(v, s.windowSize); },
                 [](const PlayerSettings& s) {
                   return std::to_string(s.windowSize.x) + "x" + std::to_string(s.windowSize.y);
                 }});
  all.push_back({"board", "an address http://HOST:PORT, or nothing",
                 "the daily board, http://HOST:PORT; none: nothing is sent", nullptr,
                 [](const std::string& v, PlayerSettings& s) { return address(v, s.board); },
                 [](const PlayerSettings& s) { return s.board; }});
  all.push_back(
      {"board_name",
       "1 to 20 letters, digits, spaces and - _ . (no space at either end or two in a row), or nothing",
       "the name on the daily board; none: the one kept with the key", nullptr,
       [](const std::string& v, PlayerSettings& s) { return boardName(v, s.boardName); },
       [](const PlayerSettings& s) { return s.boardName; }});
  return all;
}

const std::vector<Setting> kSettings = makeSettings();

const Setting* find(const std::string& key) {
  for (const Setting& s : kSettings)
    if (key == s.key) return &s;
  return nullptr;
}

// A line split into its setting, its value and the rest (a comment), so that
// an update can put a new value between the two others.
struct Line {
  bool setting = false; // false: blank, a comment or a section header
  std::string key, value;
  std::size_t valueBegin = 0, valueEnd = 0; // the value's place in the line
};

// For "music_volume = 80  # x" the key is "music_volume" and the value "80", while valueBegin is
// 14, just after the '=', and valueEnd is 19, at the '#'. The range therefore takes in the spaces
// around the value.
Line split(std::string_view line) {
  Line l;
  const std::string_view t = trim(line);
  if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') return l;
  l.setting = true;
  const std::size_t eq = line.find('=');
  // A line without '=' counts as a setting with an empty key: the parser reports it, and the
  // updater copies it through because no table entry matches.
  if (eq == std::string_view::npos) return l;
  l.key = lower(std::string(trim(line.substr(0, eq))));
  std::size_t end = line.find_first_of("#;", eq + 1);
  if (end == std::string_view::npos) end = line.size();
  l.value = std::string(trim(line.substr(eq + 1, end - eq - 1)));
  l.valueBegin = eq + 1;
  l.valueEnd = end;
  return l;
}

std::string shown(std::string_view s) { return quotedExcerpt(s, 40); }

// A line of the file without its line break, and the break: "\n", "\r\n", or
// none (or a lone "\r") at the end of the file. A rewrite gives every line it
// leaves alone back with its own break.
struct FileLine {
  std::string_view text, end;
};

// The lines of `text`, which they point into.
std::vector<FileLine> lines(std::string_view text) {
  std::vector<FileLine> out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find('\n', at);
    next = next == std::string_view::npos ? text.size() : next + 1;
    std::size_t body = next - at;
    // For "a\r\nb" the first line has next = 3 and body drops from 3 to 1, giving "a" and "\r\n";
    // the second is "b" with an empty break. Text and break together always give back the exact
    // bytes.
    if (body > 0 && text[at + body - 1] == '\n') --body;
    if (body > 0 && text[at + body - 1] == '\r') --body;
    out.push_back({text.substr(at, body), text.substr(at + body, next - at - body)});
    at = next;
  }
  return out;
}

std::string defaultFile() {
  std::string t = "# Velora: the player's settings of the desktop game. The game updates the lines\n"
                  "# of what the player changes in it and keeps every other line.\n";
  // The values come from a default-constructed PlayerSettings, so changing a default there changes
  // the new file too.
  const PlayerSettings d;
  for (const Setting& s : kSettings) t += std::string(s.key) + " = " + s.write(d) + "  # " + s.comment + "\n";
  return t;
}

// The file's text ("" when there is none); false with `why` when it is there
// but cannot be read.
bool slurp(const std::string& path, std::string& out, std::string& why) {
  bool missing = false;
  return readTextFile(path, out, why, &missing) || missing;
}

} // namespace

PlayerSettings parsePlayerSettings(const std::string& text, const std::string& name,
                                   std::vector<std::string>& problems) {
  PlayerSettings s;
  const std::vector<FileLine> all = lines(text);
  LineReports problem(name, [&](const std::string& p) { problems.push_back(p); });
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::string_view line = all[i].text;
    if (i == 0 && line.starts_with(kUtf8Bom)) line.remove_prefix(kUtf8Bom.size());
    const Line l = split(line);
    if (!l.setting) continue;
    if (l.key.empty()) {
      problem(i + 1, "expected SETTING = VALUE, not " + shown(trim(line)));
      continue;
    }
    const Setting* setting = find(l.key);
    if (!setting) {
      std::string known;
      for (const Setting& k : kSettings) known += std::string(known.empty() ? "" : ", ") + k.key;
      problem(i + 1, "unknown setting " + shown(l.key) + " (the settings are " + known + ")");
      continue;
    }
    if (!setting->read(l.value, s))
      problem(i + 1, l.key + ": expected " + setting->expected + ", not " + shown(l.value) + "; keeping " +
                         setting->write(s));
  }
  problem.finish();
  return s;
}

PlayerSettings readPlayerSettings(const std::string& path, std::vector<std::string>& problems) {
  std::string text, why;
  if (!slurp(path, text, why)) {
    problems.push_back(path + ": cannot be read (" + why + "); using the default settings");
    return {};
  }
  return parsePlayerSettings(text, path, problems);
}

std::string updatePlayerSettings(const std::string& text, const PlayerSettings& before,
                                 const PlayerSettings& after) {
  const std::string fresh = text.empty() ? defaultFile() : "";
  const std::vector<FileLine> all = lines(text.empty() ? fresh : text);
  // The new value of each setting that changed; a new file takes every value.
  std::vector<std::optional<std::string>> values(kSettings.size());
  for (std::size_t i = 0; i < kSettings.size(); ++i)
    if (std::string v = kSettings[i].write(after); v != kSettings[i].write(before) || text.empty())
      values[i] = std::move(v);
  std::vector<bool> found(kSettings.size());
  std::string out;
  for (const FileLine& line : all) {
    const Line l = split(line.text);
    const Setting* s = find(l.key);
    const std::size_t i = s ? static_cast<std::size_t>(s - kSettings.data()) : 0;
    if (s && values[i]) {
      found[i] = true;
      // Keep the spacing around the value and the comment after it.
      const bool comment = l.valueEnd < line.text.size();
      out += line.text.substr(0, l.valueBegin);
      out += " " + *values[i] + (comment ? "  " : "");
      out += line.text.substr(l.valueEnd);
    } else {
      out += line.text;
    }
    out += line.end;
  }
  // Lines added end as the file's first line does.
  const std::string eol = !all.empty() && all.front().end == "\r\n" ? "\r\n" : "\n";
  bool ended = all.empty() || all.back().end.ends_with('\n');
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    if (!values[i] || found[i]) continue;
    if (!ended) out += all.back().end.empty() ? eol : "\n"; // after a lone \r: \r\n
    ended = true;
    out += std::string(kSettings[i].key) + " = " + *values[i] + eol;
  }
  return out;
}

bool writePlayerSettings(const std::string& path, const PlayerSettings& before, const PlayerSettings& after,
                         std::string& error) {
  const fs::path file(path);
  if (file.has_parent_path()) {
    if (std::error_code ec = makePrivateDirectories(file.parent_path())) {
      error = file.parent_path().string() + ": cannot create the directory: " + ec.message();
      return false;
    }
  }
  std::string old, why;
  if (!slurp(path, old, why)) {
    error = path + ": cannot be read (" + why + "), so it is left as it is";
    return false;
  }
  return replaceFile(path, updatePlayerSettings(old, before, after), error);
}

} // namespace velora::desktop
