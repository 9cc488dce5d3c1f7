/*
 * Turns the text of a settings file into a GameSettings, starting from the defaults and replacing
 * a field only when the new value passes that field's check. A table drives this: a row ties a
 * name to the member it fills, its check and the switch that a bad value turns off. readSettings()
 * takes the lines first and compares publishers afterwards, since appID may stand below the unit
 * ids. Both passes report through one LineReports, so its limit covers them together. The
 * directory functions only build paths from the environment and create nothing.
 */
#include "platform/settings.h"

#include <algorithm>
#include <cstdlib>

#include "platform/format.h"
#include "platform/text_file.h"

namespace velora {

namespace {

constexpr std::string_view kPrefix = "ca-app-pub-";
constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kIdDigits = 10;

bool digits(std::string_view s, std::size_t n) {
  return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "ca-app-pub-" + 16 digits + separator + 10 digits.
bool hasIdForm(std::string_view id, char separator) {
  // The exact length, 11 + 16 + 1 + 10 = 38, is checked first, so the fixed offsets below stay
  // inside the view.
  if (id.size() != kPrefix.size() + kPublisherDigits + 1 + kIdDigits || !id.starts_with(kPrefix))
    return false;
  id.remove_prefix(kPrefix.size());
  return digits(id.substr(0, kPublisherDigits), kPublisherDigits) && id[kPublisherDigits] == separator &&
         digits(id.substr(kPublisherDigits + 1), kIdDigits);
}

// The result points into the caller's text. Dropping '\r' lets files with CRLF line ends read the
// same.
std::string_view trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

struct Setting {
  const char* name;
  std::string GameSettings::*value;
  bool (*valid)(std::string_view);
  const char* form;
  bool GameSettings::*off; // what a bad value turns off
};

// appID stays the first row: readSettings() takes from[0] as its line.
const Setting kSettings[] = {
    {"appID", &GameSettings::appID, isAppId, "ca-app-pub-, 16 digits, ~, 10 digits", &GameSettings::adsOn},
    {"bannerID", &GameSettings::bannerID, isAdUnitId, "ca-app-pub-, 16 digits, /, 10 digits",
     &GameSettings::adsOn},
    {"interstitialID", &GameSettings::interstitialID, isAdUnitId, "ca-app-pub-, 16 digits, /, 10 digits",
     &GameSettings::adsOn},
    {"videoID", &GameSettings::videoID, isAdUnitId, "ca-app-pub-, 16 digits, /, 10 digits",
     &GameSettings::adsOn},
    {"nativeBannerID", &GameSettings::nativeBannerID, isAdUnitId, "ca-app-pub-, 16 digits, /, 10 digits",
     &GameSettings::adsOn},
    {"echoAddress", &GameSettings::echoAddress, isIpv4, "a dotted-quad IPv4 address such as 192.0.2.1",
     &GameSettings::echoOn},
};

std::string shown(std::string_view s) {
  constexpr std::size_t kShown = 60;
  return quotedExcerpt(s, kShown);
}

} // namespace

bool isAppId(std::string_view id) { return hasIdForm(id, '~'); }
bool isAdUnitId(std::string_view id) { return hasIdForm(id, '/'); }

// Takes either form of id and gives an empty view for anything else. The result points into the
// characters of `id`, which must outlive it.
std::string_view publisherOf(std::string_view id) {
  if (!hasIdForm(id, '~') && !hasIdForm(id, '/')) return {};
  return id.substr(kPrefix.size(), kPublisherDigits);
}

// Takes one part off the front per turn. "1.2.3." fails on the empty part after its last dot, and
// "1.2.3" passes each part but ends with a count of 3.
bool isIpv4(std::string_view address) {
  int parts = 0;
  while (true) {
    const std::size_t dot = address.find('.');
    const std::string_view part = address.substr(0, dot);
    // At most three digits get past here, so std::stoi below can neither throw nor overflow.
    if (part.empty() || part.size() > 3 || !digits(part, part.size())) return false;
    if (part.size() > 1 && part.front() == '0') return false;
    if (std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    address.remove_prefix(dot + 1);
  }
  return parts == 4;
}

namespace {
// $VARIABLE/velora, or ~/FALLBACK/velora when the variable is unset or not
// absolute (the XDG rules); empty without either.
std::filesystem::path xdgDir(const char* variable, const char* fallback) {
  const char* xdg = std::getenv(variable);
  if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "velora";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / fallback / "velora";
  return {};
}
} // namespace

std::filesystem::path configDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path stateDir() { return xdgDir("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path settingsFile() {
  const std::filesystem::path dir = configDir();
  // An empty directory stays empty; joining the name to it would give a relative path, looked up
  // in the current directory.
  return dir.empty() ? dir : dir / "settings.conf";
}

void LineReports::operator()(std::size_t line, const std::string& problem) {
  if (shown_ < kMaxReports) {
    ++shown_;
    report_(file_ + ":" + std::to_string(line) + ": " + problem);
    return;
  }
  // The first line left out is taken as it is, because the initial 0 would win every min. Later
  // ones need min and max, since the publisher pass can report lines above those already counted.
  firstLeft_ = left_++ == 0 ? line : std::min(firstLeft_, line);
  lastLeft_ = std::max(lastLeft_, line);
}

// With 23 problems, 20 are passed on and this adds one line for the other 3. Clearing the count
// keeps a second call silent.
void LineReports::finish() {
  if (left_ == 0) return;
  report_(file_ + ":" + std::to_string(firstLeft_) + ": " + std::to_string(left_) +
          " more problem(s), from here to line " + std::to_string(lastLeft_) + ", not shown");
  left_ = 0;
}

GameSettings readSettings(const std::filesystem::path& file, const Diagnostics& report) {
  GameSettings s;
  if (file.empty()) return s;
  const std::string where = file.string();
  std::string all, error;
  bool missing = false;
  if (!readTextFile(where, all, error, &missing)) {
    if (!missing) report(where + ": cannot be read (" + error + "); the default settings are used");
    return s;
  }
  // `rest` and the views cut from it point into `all`, which must stay unchanged while the lines
  // are read.
  std::string_view rest(all);
  if (rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());
  LineReports problem(where, report);
  // The line each setting's value came from (0: its default), for the reports
  // that weigh one setting against another.
  std::size_t from[std::size(kSettings)] = {};
  // Blank, comment and bad lines count too, as `continue` still runs the increment, so the numbers
  // match the file.
  for (std::size_t number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = trim(rest.substr(0, end));
    // A last line without a newline has end == npos, and npos + 1 wraps to 0: nothing would be
    // removed and the loop would not end.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (text.empty() || text.front() == '#') continue;
    // The first '=' splits the line; further ones belong to the value.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
      problem(number, "expected name = value, got " + shown(text));
      continue;
    }
    const std::string_view name = trim(text.substr(0, eq)), value = trim(text.substr(eq + 1));
    const auto it = std::find_if(std::begin(kSettings), std::end(kSettings),
                                 [&](const Setting& k) { return name == k.name; });
    if (it == std::end(kSettings)) {
      problem(number, "no setting named " + shown(name) + " (ignored)");
      continue;
    }
    if (!it->valid(value)) {
      problem(number, std::string(it->name) + ": " + shown(value) + " is not of the form " + it->form + "; " +
                          (it->off == &GameSettings::adsOn ? "the ads stay off"
                                                           : "the connectivity check stays off"));
      // No later line turns the switch on again, even one that gives the same setting a good
      // value.
      s.*(it->off) = false;
      continue;
    }
    // When a name is repeated, the last well-formed value wins, and its line number with it.
    s.*(it->value) = std::string(value);
    from[it - std::begin(kSettings)] = number;
  }
  // A unit id of another publisher than the application is as wrong as a malformed one.
  const std::string_view publisher = publisherOf(s.appID);
  // Kept apart from s.adsOn, which the loop below clears at the first mismatch; testing that
  // instead would hide the mismatches after it.
  const bool idsWellFormed = s.adsOn;
  for (std::size_t i = 0; i < std::size(kSettings); ++i) {
    const Setting& k = kSettings[i];
    if (!idsWellFormed || k.off != &GameSettings::adsOn || k.value == &GameSettings::appID) continue;
    if (publisherOf(s.*(k.value)) == publisher) continue;
    // Reported at the unit id's line, or at appID's (kSettings[0]) when the
    // unit id is the default: both defaults are of one publisher.
    const std::size_t at = from[i] ? from[i] : from[0];
    problem(at, std::string(k.name) + ": " + shown(s.*(k.value)) + (from[i] ? "" : " (the default)") +
                    " belongs to another publisher than appID " + shown(s.appID) + "; the ads stay off");
    s.adsOn = false;
  }
  // Comes after both passes, so that the count includes the publisher reports.
  problem.finish();
  return s;
}

} // namespace velora
