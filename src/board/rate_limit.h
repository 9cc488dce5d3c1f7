#pragma once
// A token bucket per name (a key, an address): `perMinute` requests a minute
// on average, as many at once. Held in memory by each server process.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velora::board {

class RateLimit {
public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(double perMinute) : perMinute_(perMinute) {}
  // True when `name` may make a request now (and takes it); 0 means no limit.
  bool allow(const std::string& name, Clock::time_point now = Clock::now());
  // Seconds until the next request of `name` would be allowed.
  int retryAfter(const std::string& name, Clock::time_point now = Clock::now());

private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  Bucket& refill(const std::string& name, Clock::time_point now);
  double perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace velora::board
