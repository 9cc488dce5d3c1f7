#pragma once
// Headless platform services: they do nothing but record what they are asked,
// and let a test say when an ad is ready or an echo has its reply.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/ad_events.h"
#include "platform/daily_runs.h"
#include "platform/log.h"
#include "platform/services.h"

namespace velora {

class HeadlessAudio final : public AudioOut {
public:
  void play(ObjectId emitter, const std::string& objectName, const std::string& clip, bool loop) override;
  void stop(ObjectId emitter) override;
  void setMaster(float volume, bool paused) override;
  bool sounding(ObjectId emitter) const override;
  std::vector<std::string> plays; // OBJECT:CLIP
  // Also hears every start, stop and master change, e.g. to sound them; what
  // the game reads stays headless (a clip never ends).
  AudioOut* speaker = nullptr;
  bool keepPlays = true; // off: plays are not recorded (nobody reads them)
  // A restart: nothing sounds any more.
  void newProcess();

private:
  std::map<std::uint64_t, ObjectId> sounding_;
};

class HeadlessAds final : public AdBridge, public VideoAds {
public:
  void initialize(const std::string& appId, const AdProperties& properties) override;
  int attach(AdKind kind, AdHandler handler) override;
  void detach(int token) override;
  void showBanner(const std::string& unitId, AdSize size, AdPosition pos, int marginY,
                  const std::string& name) override;
  void removeBanner(const std::string& name) override;
  void showNativeBanner(const std::string& unitId, int width, int height, AdPosition pos, int marginY,
                        const std::string& name) override;
  void removeNativeBanner(const std::string& name) override;
  void loadInterstitial(const std::string& unitId) override;
  bool interstitialReady() const override { return interstitial; }
  void showInterstitial() override;
  void loadRewardedVideo(const std::string& unitId) override;
  bool rewardedVideoReady() const override { return rewarded; }
  void showRewardedVideo() override;
  void pump() override;
  // VideoAds
  bool ready() const override { return video; }
  void show() override;

  // Queues an event for the next pump(); any thread.
  void send(AdKind kind, const std::string& event, const std::string& message);
  // A restart: no ad ready, no handlers, no events (the call list stays).
  void newProcess();

  bool interstitial = false, rewarded = false, video = false;
  std::vector<std::string> calls;
  bool keepCalls = true; // off: calls are not recorded (nobody reads them)

private:
  void record(std::string call);
  AdEvents events_;
};

class HeadlessPing final : public Ping {
public:
  void start(const std::string& address) override;
  bool done() const override { return inFlight_ && reply; }
  bool reply = false;
  void newProcess() {
    reply = false;
    inFlight_ = false;
  }

private:
  bool inFlight_ = false;
};

// The daily run and the board, headless: flights and answers are what a test
// says they are, and nothing leaves the process. The day is fixed, so that a
// run repeats whatever the date.
class HeadlessDaily final : public DailyRuns, public BoardLink {
public:
  std::string today() const override { return date; }
  int fly(const std::string& date) override;
  const DailyFlightOutcome& last() const override { return outcome; }
  bool isSet() const override { return boardSet; }
  std::string playerName() const override { return name; }
  int submit(const std::string& recording) override;
  int get(const std::string& path) override;
  std::optional<BoardAnswer> answer(int ticket) override;

  // The oldest request under way gets this answer; false when none is.
  bool answerNext(const BoardAnswer& a);
  // A restart: no flight and no request under way (the call list stays).
  void newProcess();

  std::string date = "2025-01-01";
  bool boardSet = false;
  std::string name = "player";
  DailyFlightOutcome outcome;
  // "fly DATE", "submit", "get PATH".
  std::vector<std::string> calls;

private:
  int tickets_ = 0;
  std::deque<int> waiting_;
  std::map<int, BoardAnswer> answered_;
};

// The headless services together, as the runner, the tests and the
// benchmarks use them.
struct HeadlessServices {
  HeadlessAudio audio;
  HeadlessAds ads;
  HeadlessPing ping;
  HeadlessDaily daily;
  DebugLog log;
  // Where the engine's diagnostics go; by default into `reported`.
  Diagnostics diagnostics;
  std::vector<std::string> reported;
  Services wire(PrefStore& prefs, Random& random) {
    Diagnostics report = diagnostics;
    if (!report) report = [this](const std::string& line) { reported.push_back(line); };
    return Services{&prefs, &audio, &ads, &ads, &ping, &log, &random, nullptr, std::move(report),
                    &daily, &daily};
  }
  // A restart: no ad ready, no echo, nothing sounding; the recorded lines stay.
  void newProcess() {
    ads.newProcess();
    audio.newProcess();
    ping.newProcess();
    daily.newProcess();
  }
};

} // namespace velora
