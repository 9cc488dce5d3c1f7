#pragma once
// The one random source of a process. A scripted list of first draws can be
// given (the headless runner does); each is checked against the draw's range.
#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>

namespace velora {

struct ScriptedDrawError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Random {
public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void seed(std::uint32_t s) { engine_.seed(s); }
  void script(std::deque<double> draws) { scripted_ = std::move(draws); }
  // a <= n < b (n = a when b <= a).
  int range(int a, int b);
  // a value in [a, b].
  float range(float a, float b);

private:
  std::mt19937 engine_;
  std::deque<double> scripted_;
};

} // namespace velora
