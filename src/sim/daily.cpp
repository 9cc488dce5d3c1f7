/*
 * Converts calendar dates to day numbers, text and seeds, reduces a player's store to the four
 * choices a daily run keeps, and follows one flight frame by frame. The seed comes from the text
 * formatDate writes, so any change to that text changes every seed. Stores are read in two ways:
 * dailyChoices replaces what it can't use with 0, while readDailyPrefs refuses it and gives a
 * reason. DailyFlight's two flags are set and never cleared, so an object serves one flight and
 * has to be asked after every frame.
 */
#include "sim/daily.h"

#include <cmath>
#include <ctime>

#include "platform/engine.h"
#include "state/fields.h"

namespace velora::sim {

namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  // The month must already be 1 to 12, since it indexes the table.
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

// A value the store holds as one of `allowed`, or nothing.
template <std::size_t N> std::optional<int> oneOf(float v, const int (&allowed)[N]) {
  // Small whole numbers are exact as floats, so equality is enough. Negative zero equals 0 and
  // passes here, which is why readDailyPrefs looks at the sign as well.
  for (int a : allowed)
    if (v == static_cast<float>(a)) return a;
  return std::nullopt;
}

constexpr int kControls[] = {0, 1, 3};
constexpr int kOnOff[] = {0, 1};

} // namespace

std::optional<Date> parseDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // With only digits left in these places, std::stoi below can neither throw nor accept a sign or
  // a space.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
  // The month is tested before daysInMonth uses it. 2023-02-29 fails here, as 29 is above 28.
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string formatDate(const Date& d) {
  char buf[16];
  // The remainders bound the width of each number so that the text fits the buffer; they leave a
  // date from parseDate unchanged.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return buf;
}

// Howard Hinnant's days-from-civil and its inverse.
std::int64_t dayNumber(const Date& d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 gives y 1969, era 4,
  // yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 is 0.
  const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date dateOfDay(std::int64_t z) {
  z += 719468;
  // Division truncates toward zero, so a negative z is shifted first to round the era down.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
  // next calendar year.
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

Date utcToday() {
  const std::time_t now = std::time(nullptr);
  return dateOfDay(static_cast<std::int64_t>(now) / 86400);
}

std::uint32_t dailySeed(const Date& d) {
  std::uint32_t h = 2166136261u;
  for (char c : formatDate(d)) {
    h ^= static_cast<unsigned char>(c);
    // Unsigned overflow wraps, which gives the modulo 2^32.
    h *= 16777619u;
  }
  return h;
}

std::map<std::string, float> dailyPrefs(const DailyChoices& c) {
  return {{"controls", static_cast<float>(c.controls)},
          {"cammode", static_cast<float>(c.cammode)},
          {"vol", static_cast<float>(c.vol)},
          {"volumeintt", static_cast<float>(c.volumeintt)}};
}

DailyChoices dailyChoices(const std::map<std::string, float>& store) {
  auto read = [&](const char* key, const auto& allowed) {
    // A missing key and a value outside the allowed ones both read as 0.
    const auto it = store.find(key);
    return it == store.end() ? 0 : oneOf(it->second, allowed).value_or(0);
  };
  return {read("controls", kControls), read("cammode", kOnOff), read("vol", kOnOff),
          read("volumeintt", kOnOff)};
}

std::optional<DailyChoices> readDailyPrefs(const std::map<std::string, float>& prefs, std::string& why) {
  for (const auto& [key, value] : prefs) {
    // A key that is missing altogether is accepted and later reads as 0; only a foreign key or a
    // bad value is refused.
    const bool known = key == "controls" || key == "cammode" || key == "vol" || key == "volumeintt";
    if (!known) {
      why =
          "the store holds \"" + key + "\"; a daily run starts from jet 0, an empty wallet and no best score";
      return std::nullopt;
    }
    const bool fits =
        key == "controls" ? oneOf(value, kControls).has_value() : oneOf(value, kOnOff).has_value();
    if (!fits || std::signbit(value)) {
      why = "the store's \"" + key + "\" holds a value the game never stores there";
      return std::nullopt;
    }
  }
  return dailyChoices(prefs);
}

bool DailyFlight::over(Engine& engine) {
  const auto& run = engine.state().gameonn;
  // Both flags must be on together once before the end can count; until then gameonn being off
  // only means the flight has not begun.
  if (run.gamerun && run.gameonn) flying_ = true;
  if (flying_ && !run.gameonn) over_ = true;
  return over_;
}

DailyFlight::State DailyFlight::after(Engine& engine) {
  // The end is asked for first, so a load pending on the same frame or later cannot turn a
  // finished flight into Restarted or Left.
  if (over(engine)) return State::Over;
  const std::string& next = engine.pendingLoad();
  if (next.empty()) return State::Flying;
  if (next != kDailyScene) return State::Left;
  return flying_ ? State::Restarted : State::Flying;
}

const char* controlsName(int controls) {
  switch (controls) {
  case 1:
    return "touch";
  case 3:
    return "arrows";
  default:
    return "tilt";
  }
}

} // namespace velora::sim
