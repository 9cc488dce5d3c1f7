/*
 * Limits requests with token buckets that are refilled on demand, with no timer. allow and
 * retryAfter both bring the bucket up to date through refill, which must run with mutex_ held;
 * only allow takes a token.
 */
#include "board/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace velora::board {

namespace {

// Past this many names, the full buckets (names quiet for a minute) go.
constexpr std::size_t kMaxNames = 100'000;

} // namespace

RateLimit::Bucket& RateLimit::refill(const std::string& name, Clock::time_point now) {
  if (buckets_.size() > kMaxNames)
    std::erase_if(buckets_, [&](const auto& b) {
      // A full bucket is the same as the new one a returning name would get, so dropping it
      // changes no answer.
      return b.second.tokens + std::chrono::duration<double>(now - b.second.at).count() * perMinute_ / 60 >=
             perMinute_;
    });
  auto [it, fresh] = buckets_.try_emplace(name, Bucket{perMinute_, now});
  Bucket& b = it->second;
  const double elapsed = std::chrono::duration<double>(now - b.at).count();
  // At 30 a minute, 10 quiet seconds add 5 tokens, capped at 30.
  b.tokens = std::min(perMinute_, b.tokens + std::max(0.0, elapsed) * perMinute_ / 60);
  b.at = now;
  return b;
}

bool RateLimit::allow(const std::string& name, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  std::lock_guard lock(mutex_);
  Bucket& b = refill(name, now);
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

int RateLimit::retryAfter(const std::string& name, Clock::time_point now) {
  if (perMinute_ <= 0) return 0;
  std::lock_guard lock(mutex_);
  const Bucket& b = refill(name, now);
  // With 0.25 tokens at 30 a minute, 0.75 * 60 / 30 = 1.5 is rounded up to 2 seconds.
  return static_cast<int>(std::ceil(std::max(0.0, 1 - b.tokens) * 60 / perMinute_));
}

} // namespace velora::board
