#pragma once
// The runs of the play scene as they happen, for `velora-sim --summary`: it
// looks at the game after every frame and tells, in words, how each run
// went and how it ended, how fast the frames were simulated, and (for long
// runs) how memory and the number of live objects behaved.
//
// A run begins when the start gate opens (`gameonn.gamerun` becomes true)
// and ends when its energy is gone: "the fuel ran out" when the last energy
// drained away, "a hit" when a hit took it. A run that stops with energy
// left (a load, a restart) ended "otherwise"; one still going when the
// scenario ends is "unfinished".
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace velora::sim {

class RunLog {
public:
  enum class Ending { Fuel, Hit, Otherwise, Unfinished };
  struct Run {
    double seconds = 0; // in flight, game time
    float score = 0;    // as the score label shows it
    float distance = 0; // as the distance label shows it (Km)
    float coins = 0;
    float level = 0;
    int hits = 0;
    int batteries = 0;
    float best = 0; // the stored best score afterwards
    Ending ending = Ending::Unfinished;
    long peakKiB = 0;         // the process's peak resident memory when it ended
    std::size_t peakLive = 0; // the most live objects during the run
  };

  // After each frame.
  void observe(Engine& engine);
  // Once the scenario is done.
  void finish(Engine& engine);
  // The summary in words.
  void write(std::ostream& out, const std::string& file) const;
  const std::vector<Run>& runs() const { return runs_; }

private:
  void begin(Engine& engine);
  void end(Engine& engine, Ending ending);
  void close(Engine& engine);

  std::vector<Run> runs_;
  bool flying_ = false;
  bool closing_ = false; // ended, its figures not yet final
  double startedAt_ = 0;
  float energy_ = 0;
  std::uint64_t frames_ = 0;
  double gameSeconds_ = 0;
  std::size_t peakLive_ = 0; // in the run under way
  std::size_t mostLive_ = 0; // in any frame
  std::chrono::steady_clock::time_point first_, last_;
};

} // namespace velora::sim
