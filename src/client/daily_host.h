#pragma once
// The daily run in the client, the same on both front-ends. A flight is an
// engine of its own, made when the flight begins, as the board's replay makes
// it: the game's scenes, the day's seed in a random source of its own, a store
// in memory that holds only the fair start (the player's steering, view and
// sound choices: sim/daily.h), no ads, no echo, and its sounds on the mixer
// beside the player's game. The player's engine waits meanwhile, in the scene
// that asked for the flight; the player's own store is never touched.
//
// The flight is recorded as it goes; its recording, the proof the board
// replays, ends on the frame the run is over. A flight that restarts or leaves
// the play scene (the pause overlay, Escape) ends without a result and its
// recording is dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/daily_runs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/services_off.h"
#include "sim/daily.h"
#include "sim/recording.h"
#include "sound/mixer.h"

namespace velora::client {

struct DailyOptions {
  // The day every flight flies, "YYYY-MM-DD"; "" for the UTC date of the day.
  std::string date;
  // Where each flight's recording goes: a file (the last flight's), or else a
  // folder (DATE-HHMMSS.json, one a flight), or else a temporary file read
  // back and removed.
  std::string recordFile;
  std::string recordDir;
};

class DailyHost final : public DailyRuns {
public:
  DailyHost(const SceneLibrary& scenes, sound::Mixer& mixer, DebugLog& log, Diagnostics report,
            float physicsStep, DailyOptions options);
  ~DailyHost() override;

  std::string today() const override;
  int fly(const std::string& date) override;
  const DailyFlightOutcome& last() const override { return outcome_; }

  // For the frame driver, before a frame: begins the flight asked for, its
  // choices those of the last flight of this session, else the player's
  // store's. True when one began; a recording that cannot be started is said
  // and the flight left at once.
  bool begin(const PrefStore& player);
  // The flight's engine while it flies, else null.
  Engine* flying() { return flying_ ? engine_.get() : nullptr; }
  // Around the flight's frame; afterFrame() is true when the flight has ended.
  void beforeFrame(const InputState& input, float dt);
  bool afterFrame();

private:
  void end(DailyFlightOutcome::Ending ending);
  std::string recordingPath(const sim::Date& date) const;

  const SceneLibrary& scenes_;
  sound::MixerChannel sound_;
  DebugLog& log_;
  Diagnostics report_;
  float physicsStep_;
  DailyOptions options_;
  DailyFlightOutcome outcome_;
  int flights_ = 0;
  bool asked_ = false;
  std::optional<sim::DailyChoices> choices_; // what the last flight ended with
  // The flight's own parts, kept until the next flight begins, so that its
  // last sounds play out.
  MemoryStorage storage_;
  std::unique_ptr<MemoryPrefStore> store_;
  std::unique_ptr<Random> random_;
  AdsOff adsOff_;
  VideoOff videoOff_;
  EchoOff echoOff_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<sim::Recording> recording_;
  sim::DailyFlight flight_;
  bool flying_ = false;
  std::string path_;
};

} // namespace velora::client
