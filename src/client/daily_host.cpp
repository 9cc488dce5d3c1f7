/*
 * Runs recorded daily flights, one at a time, on an engine apart from the player's. fly() only
 * notes a request in outcome_; the next begin() turns it into a store, a random source, an engine
 * and an open recording. Each frame of the flight then runs between beforeFrame() and
 * afterFrame(), which fills in the result once the flight is over. end() closes a flight and makes
 * flying() null again, while the engine stays until the next begin() replaces it.
 */
#include "client/daily_host.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "state/fields.h"

namespace velora::client {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// HHMMSS of the UTC time now.
std::string utcTime() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H%M%S", &t);
  return buf;
}

} // namespace

DailyHost::DailyHost(const SceneLibrary& scenes, sound::Mixer& mixer, DebugLog& log, Diagnostics report,
                     float physicsStep, DailyOptions options)
    : scenes_(scenes), sound_(mixer), log_(log), report_(std::move(report)), physicsStep_(physicsStep),
      options_(std::move(options)) {}

DailyHost::~DailyHost() {
  // The recording goes before the engine it reads.
  recording_.reset();
  // The store, the random source and the services it points to are declared before engine_, so
  // they outlive it.
  engine_.reset();
}

std::string DailyHost::today() const {
  return options_.date.empty() ? sim::formatDate(sim::utcToday()) : options_.date;
}

int DailyHost::fly(const std::string& date) {
  std::string day = date; // it may be the last outcome's own
  outcome_ = DailyFlightOutcome{};
  outcome_.number = ++flights_;
  outcome_.ending = DailyFlightOutcome::Ending::Flying;
  outcome_.date = std::move(day);
  // A second request before begin() replaces the first, yet still takes a number of its own.
  asked_ = true;
  return outcome_.number;
}

std::string DailyHost::recordingPath(const sim::Date& date) const {
  if (!options_.recordFile.empty()) return options_.recordFile;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!options_.recordDir.empty()) {
    fs::create_directories(options_.recordDir, ec);
    const std::string stem = options_.recordDir + "/" + sim::formatDate(date) + "-" + utcTime();
    std::string path = stem + ".json";
    // A second flight begun within the same second gets "-2" before ".json", a third "-3". With
    // the error code, exists() answers false on failure, so the loop stops instead of throwing.
    for (int n = 2; fs::exists(path, ec); ++n) path = stem + "-" + std::to_string(n) + ".json";
    return path;
  }
  // The process id and the flight number keep temporary names apart between running clients and
  // between flights.
  return (fs::temp_directory_path(ec) /
          ("velora-daily-" + std::to_string(::getpid()) + "-" + std::to_string(outcome_.number) + ".json"))
      .string();
}

bool DailyHost::begin(const PrefStore& player) {
  if (!asked_) return false;
  // Cleared before anything can fail, so a bad request is reported once and not tried again on the
  // next frame.
  asked_ = false;
  const std::optional<sim::Date> date = sim::parseDate(outcome_.date);
  if (!date) {
    report_("the daily run of \"" + outcome_.date + "\": not a date YYYY-MM-DD");
    end(DailyFlightOutcome::Ending::Left);
    return false;
  }
  const sim::DailyChoices choices =
      choices_.value_or(sim::dailyChoices({{"controls", player.get("controls")},
                                           {"cammode", player.get("cammode")},
                                           {"vol", player.get("vol")},
                                           {"volumeintt", player.get("volumeintt")}}));
  // The last flight's parts go now.
  recording_.reset();
  // This must come before store_ and random_ are replaced below, since the old engine points to
  // both.
  engine_.reset();
  storage_.values = sim::dailyPrefs(choices);
  store_ = std::make_unique<MemoryPrefStore>(storage_);
  random_ = std::make_unique<Random>(sim::dailySeed(*date));
  EngineDescription description{.scenes = scenes_,
                                .services = Services{store_.get(), &sound_, &adsOff_, &videoOff_, &echoOff_,
                                                     &log_, random_.get(), nullptr, report_}};
  description.physicsStep = physicsStep_;
  engine_ = std::make_unique<Engine>(description);
  engine_->loadScene(sim::kDailyScene);

  sim::RecordingStart start;
  start.scene = sim::kDailyScene;
  start.seed = sim::dailySeed(*date);
  // Read back from the engine, so the recording states the step in use; the frame time is set to
  // the same value.
  start.frameTime = start.physicsStep = engine_->physicsStep();
  start.prefs = store_->values();
  start.dailyDate = outcome_.date;
  path_ = recordingPath(*date);
  recording_ = std::make_unique<sim::Recording>(report_);
  try {
    recording_->open(path_, start);
  } catch (const sim::RecordingFailed& e) {
    report_(std::string("the daily run cannot be recorded: ") + e.what());
    recording_.reset();
    end(DailyFlightOutcome::Ending::Left);
    return false;
  }
  flight_ = sim::DailyFlight{};
  flying_ = true;
  return true;
}

// Call only while flying() is not null: recording_ is not checked here.
void DailyHost::beforeFrame(const InputState& input, float dt) {
  recording_->beforeFrame(*engine_, input, dt);
}

bool DailyHost::afterFrame() {
  // The frame is recorded before it is judged, so the one that ends the run is in the recording.
  recording_->afterFrame(*engine_, false);
  using State = sim::DailyFlight::State;
  switch (flight_.after(*engine_)) {
  case State::Flying:
    return false;
  case State::Restarted:
    end(DailyFlightOutcome::Ending::Restarted);
    return true;
  case State::Left:
    outcome_.leftFor = engine_->pendingLoad();
    end(DailyFlightOutcome::Ending::Left);
    return true;
  case State::Over:
    break;
  }
  const auto& score = engine_->state().score;
  // Filled in before the recording is finished, so a lost recording still leaves a flown flight
  // with its score.
  outcome_.score = score.score;
  outcome_.distance = score.distance;
  outcome_.coins = score.coins;
  try {
    recording_->finish(*engine_);
    outcome_.recording = readWhole(path_);
    const bool lasting = !options_.recordFile.empty() || !options_.recordDir.empty();
    if (lasting) {
      outcome_.keptAt = path_;
      report_("the daily run of " + outcome_.date + " is recorded in " + path_);
    } else {
      std::error_code ec;
      // The text is already in the outcome; the error code keeps a failed removal from throwing.
      std::filesystem::remove(path_, ec);
    }
  } catch (const sim::RecordingFailed& e) {
    report_(std::string("the daily run's recording is lost: ") + e.what());
  }
  end(DailyFlightOutcome::Ending::Flown);
  return true;
}

void DailyHost::end(DailyFlightOutcome::Ending ending) {
  outcome_.ending = ending;
  // Choices changed during this flight carry over to the next. There is no store until a first
  // request with a valid date.
  if (store_) choices_ = sim::dailyChoices(store_->values());
  // A spoilt flight's recording is dropped (its file never reaches its place).
  if (ending != DailyFlightOutcome::Ending::Flown) recording_.reset();
  flying_ = false;
}

} // namespace velora::client
