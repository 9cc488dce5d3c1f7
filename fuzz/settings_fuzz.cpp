// Fuzz target: the bytes as a settings file, read by both readers of settings
// files: the game's (settings.conf: ad ids and echo address) and the desktop
// player's (desktop.ini), each as the game reads it, from a file. Checked:
//  - every report names the file and a line of it, in one line;
//  - a value kept is the default or of its form, and the ads (the echo) are
//    on only when every id (the address) is;
//  - a bad value appended keeps what was read and turns its service off, and
//    is reported at its line (or counted by the last report, when there were
//    too many to show);
//  - desktop.ini: the values read are in their ranges; rewriting the text
//    with changed settings reads back as the settings written, also with a
//    bad line after it, and keeps every other line with its line break.
// The first byte chooses the bad value's setting and what the rewrite changes.
// An input over 64 KB (the megabyte seeds and what grows from them) is read by
// both readers and rewritten, with its reports checked; the rest repeats what
// the smaller inputs check, at many times their cost.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "desktop/player_settings.h"
#include "fuzz/harness.h"
#include "platform/settings.h"

namespace {

namespace fs = std::filesystem;
using velora::GameSettings;
using velora::desktop::PlayerSettings;

struct Place {
  fs::path dir, file;
  Place() {
    std::string tmpl = (fs::temp_directory_path() / "velora-settings-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    file = dir / "settings";
  }
  ~Place() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

[[noreturn]] void fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(std::min<std::size_t>(detail.size(), 300)), detail.data());
  std::abort();
}

void check(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) fail(what, detail);
}

std::size_t lineCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++n;
  return n + (text.empty() || text.back() == '\n' ? 0 : 1);
}

// The file's lines as both readers take them, up to each \n and without a \r
// before it, each with the line break that ended it.
struct FileLine {
  std::string_view text, end;
};

std::vector<FileLine> linesOf(std::string_view text) {
  std::vector<FileLine> out;
  out.reserve(lineCount(text));
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find('\n', at);
    next = next == std::string_view::npos ? text.size() : next + 1;
    std::size_t body = next - at;
    if (body && text[at + body - 1] == '\n') --body;
    if (body && text[at + body - 1] == '\r') --body;
    out.push_back({text.substr(at, body), text.substr(at + body, next - at - body)});
    at = next;
  }
  return out;
}

// "FILE:LINE: ..." with LINE one of the file's, all on one line; the line.
std::size_t reportLine(const std::string& report, const std::string& file, std::size_t lines) {
  check(report.find('\n') == std::string::npos && report.find('\r') == std::string::npos,
        "a report of more than one line", report);
  check(report.starts_with(file) && report.size() > file.size() && report[file.size()] == ':',
        "a report without the file's name", report);
  const std::string_view rest = std::string_view(report).substr(file.size() + 1);
  std::size_t n = 0, i = 0;
  while (i < rest.size() && i < 12 && rest[i] >= '0' && rest[i] <= '9') n = n * 10 + (rest[i++] - '0');
  check(i > 0 && rest.substr(i).starts_with(": "), "a report without a line", report);
  check(n >= 1 && n <= lines, "a report naming a line the file does not have", report);
  return n;
}

// True when the reports were too many and the last says that those up to
// `line` were left out.
bool leftOut(const std::vector<std::string>& reports, std::size_t line) {
  return !reports.empty() && reports.back().ends_with("to line " + std::to_string(line) + ", not shown");
}

// settings.conf ------------------------------------------------------------

struct GameField {
  const char* name;
  std::string GameSettings::*value;
  bool (*valid)(std::string_view);
  bool GameSettings::*off;
  const char* bad; // a value not of the form
};

const GameField kGameFields[] = {
    {"appID", &GameSettings::appID, velora::isAppId, &GameSettings::adsOn,
     "ca-app-pub-1234567890123456/1111111111"},
    {"bannerID", &GameSettings::bannerID, velora::isAdUnitId, &GameSettings::adsOn, "ca-app-pub-12345"},
    {"interstitialID", &GameSettings::interstitialID, velora::isAdUnitId, &GameSettings::adsOn, ""},
    {"videoID", &GameSettings::videoID, velora::isAdUnitId, &GameSettings::adsOn,
     "ca-app-pub-1234567890123456~4444444444"},
    {"nativeBannerID", &GameSettings::nativeBannerID, velora::isAdUnitId, &GameSettings::adsOn,
     "ca-app-pub-123456789012345x/5555555555"},
    {"echoAddress", &GameSettings::echoAddress, velora::isIpv4, &GameSettings::echoOn, "256.0.0.1"},
};

// Reads the file, which holds `text`; checks every report when `allReports`.
GameSettings readGame(const fs::path& file, const std::string& text, std::vector<std::string>& reports,
                      bool allReports) {
  reports.clear();
  const GameSettings s = velora::readSettings(file, [&](const std::string& m) { reports.push_back(m); });
  if (allReports) {
    const std::size_t lines = lineCount(text);
    for (const std::string& r : reports) reportLine(r, file.string(), lines);
  }
  const GameSettings defaults;
  const std::string_view publisher = velora::publisherOf(s.appID);
  for (const GameField& f : kGameFields) {
    const std::string& v = s.*(f.value);
    check(v == defaults.*(f.value) || f.valid(v), std::string("a bad value kept for ") + f.name, v);
    if (s.*(f.off)) check(f.valid(v), std::string("on with a bad ") + f.name, v);
    if (s.adsOn && f.off == &GameSettings::adsOn)
      check(velora::publisherOf(v) == publisher, std::string("ads on with another publisher's ") + f.name, v);
  }
  return s;
}

constexpr std::size_t kLarge = 64 * 1024;

void checkGame(const Place& place, const std::string& text, std::uint8_t choice) {
  std::vector<std::string> reports;
  const GameSettings s = readGame(place.file, text, reports, true);
  if (text.size() > kLarge) return;

  const GameField& f = kGameFields[choice % std::size(kGameFields)];
  const std::string more = text + "\n" + f.name + " = " + f.bad + "\n";
  std::ofstream(place.file, std::ios::binary | std::ios::trunc) << more;
  const GameSettings t = readGame(place.file, more, reports, false);
  const std::size_t line = lineCount(more);
  for (const GameField& g : kGameFields)
    check(t.*(g.value) == s.*(g.value), std::string("a bad ") + f.name + " line changed " + g.name);
  check(!(t.*(f.off)), std::string("a bad ") + f.name + " left its service on");
  check(t.adsOn == s.adsOn || f.off == &GameSettings::adsOn, "a bad echo address changed the ads");
  check(t.echoOn == s.echoOn || f.off == &GameSettings::echoOn, "a bad id changed the echo");
  // Its report is the last but those of other publishers' unit ids (at most 4).
  check(leftOut(reports, line) ||
            std::any_of(reports.rbegin(), reports.rbegin() + std::min<std::ptrdiff_t>(5, std::ssize(reports)),
                        [&](const std::string& r) {
                          return reportLine(r, place.file.string(), line) == line &&
                                 r.find(std::string(": ") + f.name + ": ") != std::string::npos;
                        }),
        std::string("a bad ") + f.name + " appended was not reported at its line");
}

// desktop.ini --------------------------------------------------------------

const char* const kDesktopNames[] = {"music_volume", "effects_volume", "fullscreen", "window_size",
                                     "frame_times"};
const char* const kDesktopBad[] = {"101", "-1", "maybe", "15x720", "2"};

// Reads `text` as the file named `path`: from the file, which holds it, when
// `fromFile`, and then checks every problem.
PlayerSettings readDesktop(const std::string& path, const std::string& text,
                           std::vector<std::string>& problems, bool fromFile) {
  problems.clear();
  const PlayerSettings s = fromFile ? velora::desktop::readPlayerSettings(path, problems)
                                    : velora::desktop::parsePlayerSettings(text, path, problems);
  if (fromFile) {
    const std::size_t lines = lineCount(text);
    for (const std::string& p : problems) reportLine(p, path, lines);
  }
  check(s.options.musicVolume >= 0 && s.options.musicVolume <= 100, "music_volume out of range");
  check(s.options.effectsVolume >= 0 && s.options.effectsVolume <= 100, "effects_volume out of range");
  for (int v : {s.windowSize.x, s.windowSize.y}) check(v >= 16 && v <= 16384, "window_size out of range");
  return s;
}

// The setting a line sets, as the file's format has it: the name before the
// first =, in any case, spaces around it.
std::string keyOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view k = line.substr(0, eq);
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!k.empty() && space(k.front())) k.remove_prefix(1);
  while (!k.empty() && space(k.back())) k.remove_suffix(1);
  std::string key(k);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::vector<std::string> written(const PlayerSettings& s) {
  return {std::to_string(s.options.musicVolume), std::to_string(s.options.effectsVolume),
          s.options.fullscreen ? "1" : "0",
          std::to_string(s.windowSize.x) + "x" + std::to_string(s.windowSize.y),
          s.options.frameTimes ? "1" : "0"};
}

PlayerSettings changed(PlayerSettings s, std::uint8_t choice, std::uint8_t value) {
  const int volumes[] = {0, 1, 55, 99, 100};
  const int sizes[] = {16, 17, 640, 1920, 16383, 16384};
  if (choice & 1) s.options.musicVolume = volumes[value % std::size(volumes)];
  if (choice & 2) s.options.effectsVolume = volumes[(value / 5) % std::size(volumes)];
  if (choice & 4) s.options.fullscreen = !s.options.fullscreen;
  if (choice & 8) s.windowSize = {sizes[value % std::size(sizes)], sizes[(value / 6) % std::size(sizes)]};
  if (choice & 16) s.options.frameTimes = !s.options.frameTimes;
  return s;
}

void checkDesktop(const Place& place, const std::string& text, std::uint8_t choice, std::uint8_t value) {
  const std::string path = place.file.string();
  std::vector<std::string> problems;
  const PlayerSettings s = readDesktop(path, text, problems, true);

  // The rewrite read back, with a bad line after it that must change nothing.
  const PlayerSettings after = changed(s, choice, value);
  const std::string updated = velora::desktop::updatePlayerSettings(text, s, after);
  if (text.size() > kLarge) return;
  const std::size_t bad = (choice / 32) % std::size(kDesktopNames);
  const std::string more = updated + "\n" + kDesktopNames[bad] + " = " + kDesktopBad[bad] + "\n";
  check(readDesktop(path, more, problems, false) == after,
        std::string("a rewrite did not read back as written, or a bad ") + kDesktopNames[bad] +
            " line after it changed it",
        updated);
  const std::size_t line = lineCount(more);
  check(leftOut(problems, line) || (!problems.empty() && reportLine(problems.back(), path, line) == line &&
                                    problems.back().find(kDesktopNames[bad]) != std::string::npos),
        std::string("a bad ") + kDesktopNames[bad] + " appended was not reported at its line");
  if (text.empty()) return; // a new file, with every setting
  const std::vector<FileLine> was = linesOf(text), now = linesOf(updated);
  const std::vector<std::string> before = written(s), wanted = written(after);
  const auto isChanged = [&](const std::string& key) {
    for (std::size_t i = 0; i < std::size(kDesktopNames); ++i)
      if (key == kDesktopNames[i]) return before[i] != wanted[i];
    return false;
  };
  check(now.size() >= was.size(), "a rewrite lost lines");
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (now[i].text != was[i].text &&
        !(isChanged(keyOf(was[i].text)) && keyOf(now[i].text) == keyOf(was[i].text)))
      fail("a rewrite changed line " + std::to_string(i + 1) + ", of no setting changed", was[i].text);
    // Only a last line without a \n gets one, when lines follow it.
    const bool ended = i + 1 == was.size() && now.size() > was.size() && !was[i].end.ends_with('\n') &&
                       now[i].end.ends_with('\n');
    if (now[i].end != was[i].end && !ended)
      fail("a rewrite changed the line break of line " + std::to_string(i + 1), was[i].text);
  }
  for (std::size_t i = was.size(); i < now.size(); ++i)
    check(isChanged(keyOf(now[i].text)), "a rewrite added a line of no setting changed", now[i].text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Place place;
  const std::string text = velora::fuzz::text(data, size);
  const std::uint8_t choice = size ? data[0] : 0, value = size ? data[size - 1] : 0;
  std::ofstream(place.file, std::ios::binary | std::ios::trunc) << text;
  checkDesktop(place, text, choice, value);
  checkGame(place, text, choice);
  return 0;
}
