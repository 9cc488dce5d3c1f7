#pragma once
// The daily run: one course a day for every player, on every target.
//
// The day is the UTC date. Its seed is FNV-1a (32 bits) of the date written
// YYYY-MM-DD: start from 2166136261, and for each of the ten bytes XOR it in,
// then multiply by 16777619 modulo 2^32. 2025-01-01 gives 2389166374.
//
// The fair start, the same for everyone: the play scene "Game" straight away
// (no menu choices carried in), jet 0 (the free jet every player owns), an
// empty wallet and no best score. Only what changes how the player steers or
// hears the run comes from the player's own store: the control method
// ("controls": 0, 1 or 3), the camera view ("cammode": 0 or 1) and the sound
// ("vol", "volumeintt": 0 or 1). A daily run is one flight: it ends with the
// jet's energy, so there is no continue, and no second run.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velora {
class Engine;
}

namespace velora::sim {

struct Date {
  int year = 1970, month = 1, day = 1;
  bool operator==(const Date&) const = default;
};

// "YYYY-MM-DD" exactly, a day that exists in the Gregorian calendar.
std::optional<Date> parseDate(const std::string& text);
std::string formatDate(const Date& d);
// Days since 1970-01-01, and back.
std::int64_t dayNumber(const Date& d);
Date dateOfDay(std::int64_t day);
// The UTC date now.
Date utcToday();

std::uint32_t dailySeed(const Date& d);

inline constexpr const char* kDailyScene = "Game";
inline constexpr int kDailyJet = 0;

// What of the player's own store a daily run keeps.
struct DailyChoices {
  int controls = 0;
  int cammode = 0;
  int vol = 0;
  int volumeintt = 0;
};

// The store a daily run starts from.
std::map<std::string, float> dailyPrefs(const DailyChoices& c);
// The choices a player's store holds: anything out of range reads as the
// default, as a fresh store would.
DailyChoices dailyChoices(const std::map<std::string, float>& store);
// The choices a recorded store gives, when it is exactly a daily start;
// otherwise `why` says what is not.
std::optional<DailyChoices> readDailyPrefs(const std::map<std::string, float>& prefs, std::string& why);

// Frame by frame, whether a daily run's one flight is over: the start gate
// has opened, and the final screen has come up since. A recording of the
// daily run ends on that frame.
class DailyFlight {
public:
  // After each frame of the play scene; true from the frame it is over.
  bool over(Engine& engine);
  // The start gate has opened.
  bool begun() const { return flying_; }

  // How a flight on an engine of its own stands after each frame. It is over
  // with its one run. Before the gate opens the play scene may load again (a
  // control method chosen at the gate) and the flight goes on; once the gate
  // has opened a load of the play scene is a restart, which spoils the run,
  // and a load of any other scene leaves it.
  enum class State { Flying, Over, Restarted, Left };
  State after(Engine& engine);

private:
  bool flying_ = false, over_ = false;
};

// How the board names a control method.
const char* controlsName(int controls);

} // namespace velora::sim
