/*
 * Stands in for the device services by keeping a little state in memory and writing down what was
 * asked. Ads and daily requests append a line to a call list; ad events wait in a queue until
 * pump(), and board requests wait until answerNext() gives them a reply that answer() then hands
 * out. The newProcess() methods drop pending state but keep the recorded calls, so one list can
 * span a restart.
 */
#include "platform/headless.h"

#include <algorithm>

namespace velora {

const char* adKindName(AdKind k) {
  switch (k) {
  case AdKind::Banner:
    return "banner";
  case AdKind::Interstitial:
    return "interstitial";
  case AdKind::Rewarded:
    return "rewarded";
  case AdKind::Native:
    return "native";
  }
  // Reached only by a value outside the enumerators; with no default label, compilers can warn
  // when a new kind lacks a case.
  return "?";
}

const char* adPositionName(AdPosition p) {
  switch (p) {
  case AdPosition::Top:
    return "top";
  case AdPosition::Bottom:
    return "bottom";
  case AdPosition::Middle:
    return "middle";
  }
  return "?";
}

void HeadlessAudio::play(ObjectId emitter, const std::string& objectName, const std::string& clip,
                         bool loop) {
  if (keepPlays) plays.push_back(objectName + ":" + clip);
  // The key holds index and generation, so a new object in a reused slot is a separate entry.
  // Playing again on the same emitter keeps one entry.
  sounding_[emitter.key()] = emitter;
  if (speaker) speaker->play(emitter, objectName, clip, loop);
}
void HeadlessAudio::stop(ObjectId emitter) {
  sounding_.erase(emitter.key());
  if (speaker) speaker->stop(emitter);
}
void HeadlessAudio::setMaster(float volume, bool paused) {
  if (speaker) speaker->setMaster(volume, paused);
}
void HeadlessAudio::newProcess() {
  // The speaker is told first, because sounding_ is the only list of what has to be stopped.
  if (speaker)
    for (const auto& [key, emitter] : sounding_) speaker->stop(emitter);
  sounding_.clear();
}
bool HeadlessAudio::sounding(ObjectId emitter) const { return sounding_.count(emitter.key()) != 0; }

void HeadlessAds::record(std::string call) {
  if (keepCalls) calls.push_back(std::move(call));
}

void HeadlessAds::initialize(const std::string&, const AdProperties&) { record("init"); }

int HeadlessAds::attach(AdKind kind, AdHandler handler) {
  record(std::string("attach ") + adKindName(kind));
  return events_.attach(kind, std::move(handler));
}

void HeadlessAds::detach(int token) {
  // Only a token that yields a kind is recorded.
  if (auto kind = events_.detach(token)) record(std::string("detach ") + adKindName(*kind));
}

void HeadlessAds::showBanner(const std::string&, AdSize, AdPosition pos, int, const std::string& name) {
  record(std::string("banner ") + adPositionName(pos) + " " + name);
}
void HeadlessAds::removeBanner(const std::string& name) { record("remove_banner " + name); }
void HeadlessAds::showNativeBanner(const std::string&, int w, int h, AdPosition pos, int,
                                   const std::string& name) {
  record("native " + std::to_string(w) + "x" + std::to_string(h) + " " + adPositionName(pos) + " " + name);
}
void HeadlessAds::removeNativeBanner(const std::string& name) { record("remove_native " + name); }
void HeadlessAds::loadInterstitial(const std::string&) { record("load_interstitial"); }
void HeadlessAds::showInterstitial() {
  record("show_interstitial");
  // Showing uses up the readiness: the flag must be set again before the next ad reads as ready.
  // No event is sent from here; that takes send() and then pump().
  interstitial = false;
}
void HeadlessAds::loadRewardedVideo(const std::string&) { record("load_rewarded"); }
void HeadlessAds::showRewardedVideo() {
  record("show_rewarded");
  rewarded = false;
}
void HeadlessAds::show() {
  record("video_show");
  video = false;
}

void HeadlessAds::send(AdKind kind, const std::string& event, const std::string& message) {
  events_.send(kind, event, message);
}

void HeadlessAds::pump() { events_.pump(); }

void HeadlessAds::newProcess() {
  interstitial = rewarded = video = false;
  events_.clear();
}

void HeadlessPing::start(const std::string&) { inFlight_ = true; }

// The flight stays Flying until the public outcome is changed from outside. Flights and board
// requests draw on one counter: fly, submit, get yield 1, 2, 3, and only 2 and 3 wait for an
// answer.
int HeadlessDaily::fly(const std::string& date) {
  std::string day = date; // it may be the last outcome's own
  calls.push_back("fly " + day);
  outcome = DailyFlightOutcome{};
  outcome.number = ++tickets_;
  outcome.ending = DailyFlightOutcome::Ending::Flying;
  outcome.date = std::move(day);
  return outcome.number;
}

int HeadlessDaily::submit(const std::string&) {
  calls.push_back("submit");
  waiting_.push_back(++tickets_);
  return tickets_;
}

int HeadlessDaily::get(const std::string& path) {
  calls.push_back("get " + path);
  waiting_.push_back(++tickets_);
  return tickets_;
}

// An answer is handed out once: it is moved out and erased, so a second call with the same ticket
// finds nothing, just as for a request still waiting.
std::optional<BoardAnswer> HeadlessDaily::answer(int ticket) {
  const auto it = answered_.find(ticket);
  if (it == answered_.end()) return std::nullopt;
  BoardAnswer a = std::move(it->second);
  answered_.erase(it);
  return a;
}

bool HeadlessDaily::answerNext(const BoardAnswer& a) {
  if (waiting_.empty()) return false;
  answered_[waiting_.front()] = a;
  waiting_.pop_front();
  return true;
}

// tickets_ is not reset, so a ticket kept from before the restart cannot match a later request.
void HeadlessDaily::newProcess() {
  outcome = DailyFlightOutcome{};
  waiting_.clear();
  answered_.clear();
}

} // namespace velora
