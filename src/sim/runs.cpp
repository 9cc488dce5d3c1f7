/*
 * Splits a simulated session into runs by watching the engine's state after each frame, and
 * reports them as text. A run passes through two flags: flying_ from begin() to end(), then
 * closing_ until close() has read its final figures. The newest entry of runs_ is the one both
 * flags refer to. finish() has to come before write(), so that a run cut short gets its figures
 * too.
 */
#include "sim/runs.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::sim {

namespace {

// A fall of the energy within one frame larger than any frame's drain: a hit
// (one takes 0.1 or all); a rise as large: a battery.
constexpr float kHitDrop = 0.005f;

// A high-water mark for the whole process: it can grow from run to run but never falls.
long peakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss; // KiB on Linux
}

const char* endingText(RunLog::Ending e) {
  switch (e) {
  case RunLog::Ending::Fuel:
    return "the fuel ran out";
  case RunLog::Ending::Hit:
    return "a hit took the last energy";
  case RunLog::Ending::Otherwise:
    return "it stopped with energy left (a load or a restart)";
  case RunLog::Ending::Unfinished:
    break;
  }
  return "it was still going when the scenario ended";
}

std::string whole(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

std::string plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

// Frame and object totals count every frame, in a run or not. A run waiting for its figures is
// closed before a new one may begin, so one frame can do both.
void RunLog::observe(Engine& engine) {
  const auto now = std::chrono::steady_clock::now();
  if (frames_ == 0) first_ = now;
  last_ = now;
  ++frames_;
  gameSeconds_ += engine.deltaTime();
  mostLive_ = std::max(mostLive_, engine.world().objects().size());

  const float energy = engine.state().playlife.playlife;
  if (closing_ && !engine.state().gameonn.gameonn) close(engine);
  if (!flying_) {
    if (!closing_ && engine.state().gameonn.gamerun && engine.state().gameonn.gameonn) begin(engine);
    // Kept current between runs as well; otherwise a refill before the start would count as a
    // battery on the first frame in flight.
    energy_ = energy;
    return;
  }
  Run& run = runs_.back();
  peakLive_ = std::max(peakLive_, engine.world().objects().size());
  // From 0.80 to 0.70 is a drop of 0.10 and counts as a hit; from 0.800 to 0.799 is mere drain;
  // from 0.5 to 1.0 is a battery.
  const float drop = energy_ - energy;
  if (drop > kHitDrop) ++run.hits;
  if (-drop > kHitDrop) ++run.batteries;
  energy_ = energy;
  if (!(energy > 0)) {
    // The size of the last fall tells the endings apart: 0.05 to 0 is a hit, 0.001 to 0 is the
    // fuel.
    end(engine, drop > kHitDrop ? Ending::Hit : Ending::Fuel);
  } else if (!engine.state().gameonn.gamerun) {
    // Energy is left, so the figures are taken at once instead of waiting for gameonn to clear.
    end(engine, Ending::Otherwise);
    close(engine);
  }
}

void RunLog::begin(Engine& engine) {
  runs_.emplace_back();
  flying_ = true;
  startedAt_ = engine.time();
  peakLive_ = engine.world().objects().size();
}

// The energy is gone: the run's time is up; its figures are final once the
// final screen has stored them.
void RunLog::end(Engine& engine, Ending ending) {
  Run& run = runs_.back();
  run.ending = ending;
  run.seconds = engine.time() - startedAt_;
  flying_ = false;
  closing_ = true;
}

// Score and distance are rounded up, so 1234.2 is reported as 1235.
void RunLog::close(Engine& engine) {
  Run& run = runs_.back();
  run.score = std::ceil(engine.state().score.score);
  run.distance = std::ceil(engine.state().score.distance);
  run.coins = engine.state().score.coins;
  run.level = engine.state().wave.wave;
  run.best = engine.prefs().get(keys::score);
  run.peakLive = peakLive_;
  run.peakKiB = peakResidentKiB();
  closing_ = false;
}

// A run still in flight gets its time and figures here, but its ending stays as begin() left it.
void RunLog::finish(Engine& engine) {
  if (flying_) {
    runs_.back().seconds = engine.time() - startedAt_;
    flying_ = false;
    closing_ = true;
  }
  if (closing_) close(engine);
}

void RunLog::write(std::ostream& out, const std::string& file) const {
  out << file << ":\n";
  if (runs_.empty()) out << "  No run was flown.\n";
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const Run& r = runs_[i];
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
    out << "  Run " << i + 1 << ": " << seconds << " s in flight, level " << whole(r.level) << " reached; "
        << endingText(r.ending) << " (" << plural(r.hits, "hit", "hits") << ", "
        << plural(r.batteries, "battery", "batteries") << " taken).\n"
        << "    Score " << whole(r.score) << ", distance " << whole(r.distance) << " Km, "
        << plural(static_cast<long>(r.coins), "coin", "coins") << "; best score " << whole(r.best) << ".\n";
  }
  // The time from first to last observation spans one frame fewer than were counted: 601 frames
  // over 2 s make 300 per second.
  const double wall = std::chrono::duration<double>(last_ - first_).count();
  char speed[160];
  std::snprintf(speed, sizeof speed,
                "  %llu frames (%.1f s of game time) simulated at %.0f frames per second.\n",
                static_cast<unsigned long long>(frames_), gameSeconds_,
                frames_ > 1 && wall > 0 ? static_cast<double>(frames_ - 1) / wall : 0.0);
  out << speed;
  if (runs_.size() < 2) return;
  // Indexed by the enum's value, so the sentence below relies on the order fuel, hit, otherwise,
  // unfinished.
  int endings[4] = {};
  for (const Run& r : runs_) ++endings[static_cast<int>(r.ending)];
  const long firstKiB = runs_.front().peakKiB, lastKiB = runs_.back().peakKiB;
  char memory[200];
  // Growth is relative to the first run: 50000 KiB, then 51000, prints +2.0%. A first figure of 0
  // gives 0.0 rather than a division by zero.
  std::snprintf(memory, sizeof memory,
                "  %zu runs: %d ended when the fuel ran out, %d by a hit, %d otherwise, %d unfinished.\n"
                "  Peak memory %ld KiB after the first run, %ld KiB after the last (%+.1f%%); "
                "at most %zu live objects.\n",
                runs_.size(), endings[0], endings[1], endings[2], endings[3], firstKiB, lastKiB,
                firstKiB > 0 ? 100.0 * static_cast<double>(lastKiB - firstKiB) / static_cast<double>(firstKiB)
                             : 0.0,
                mostLive_);
  out << memory;
}

} // namespace velora::sim
