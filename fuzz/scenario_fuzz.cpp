// Fuzz target: a scenario file for velora-sim, read and checked as the runner
// reads a file, then run within small limits. An invalid scenario (exit 2 in
// the runner) is a clean refusal; a crash, a sanitizer report or any other
// exception is a finding.
#include <iostream>
#include <sstream>

#include "fuzz/harness.h"
#include "sim/scenario.h"

namespace {

// The runner's output and diagnostics are the inputs' business, not the fuzzer's.
struct Quiet {
  std::ostringstream sink;
  Quiet() {
    std::cout.rdbuf(sink.rdbuf());
    std::cerr.rdbuf(sink.rdbuf());
  }
  void drain() { sink.str({}); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velora;
  static Quiet quiet;
  // Short runs: a fuzzer's input should take milliseconds, not the runner's full allowance.
  const sim::RunLimits limits{200, 2000};
  try {
    sim::Scenario scenario("fuzz.json", fuzz::text(data, size), fuzz::gameRegistry(), VELORA_ASSETS_DIR,
                           limits);
    scenario.run(quiet.sink, quiet.sink);
  } catch (const sim::InvalidScenario&) {
  }
  quiet.drain();
  return 0;
}
