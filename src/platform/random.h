#pragma once
// The one random source of a process: an mt19937 and our own mapping of its
// 32-bit outputs to ranges, so that a seed gives the same draws with every
// standard library (what the std distributions make of the bits is each
// library's own choice). A scripted list of first draws can be given (the
// headless runner does); each is checked against the draw's range.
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
  // a <= n < b, every n equally likely (n = a when b <= a, drawing nothing).
  int range(int a, int b);
  // A value in [a, b], both ends possible (in [b, a] when b < a).
  float range(float a, float b);

private:
  std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }

  std::mt19937 engine_;
  std::deque<double> scripted_;
};

// The value 24 random bits give in [a, b]: 0 gives a, all ones b, and the
// values between are evenly spaced steps, kept inside the range.
float floatInRange(std::uint32_t bits24, float a, float b);

} // namespace velora
