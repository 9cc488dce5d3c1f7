/*
 * Queues ad events under a mutex and hands them to the attached handlers when pump runs, on the
 * thread that calls it. The mutex covers only the queue, so attach, detach, clear and pump belong
 * on one thread.
 */
#include "platform/ad_events.h"

#include <algorithm>

namespace velora {

int AdEvents::attach(AdKind kind, AdHandler handler) {
  handlers_.push_back({nextToken_, kind, std::move(handler)});
  return nextToken_++;
}

// Returns the kind the token was attached for, or nothing if the token is unknown or already
// detached.
std::optional<AdKind> AdEvents::detach(int token) {
  auto it =
      std::find_if(handlers_.begin(), handlers_.end(), [&](const Attached& a) { return a.token == token; });
  if (it == handlers_.end()) return std::nullopt;
  const AdKind kind = it->kind;
  handlers_.erase(it);
  return kind;
}

void AdEvents::send(AdKind kind, const std::string& event, const std::string& message) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back({kind, event, message});
}

void AdEvents::pump() {
  std::unique_lock lock(queueMutex_);
  if (queue_.empty()) return; // a frame without an event allocates nothing (a deque does when made)
  std::deque<Event> events;
  // Taking the whole batch and unlocking lets a handler call send without deadlock; what it sends
  // waits for the next pump.
  events.swap(queue_);
  lock.unlock();
  for (const Event& e : events) {
    if (delivered) delivered(e.kind, e.name, e.message);
    // A handler may attach or detach others: walk a copy of the tokens.
    std::vector<int> tokens;
    for (const Attached& a : handlers_)
      if (a.kind == e.kind) tokens.push_back(a.token);
    for (int t : tokens) {
      auto it =
          std::find_if(handlers_.begin(), handlers_.end(), [&](const Attached& a) { return a.token == t; });
      // An earlier handler of this same event may have detached this one.
      if (it == handlers_.end()) continue;
      // Copied because the handler may change handlers_ and so destroy or move the stored one
      // while it runs.
      const AdHandler h = it->handler;
      h(e.name, e.message);
    }
  }
}

void AdEvents::clear() {
  handlers_.clear();
  std::lock_guard lock(queueMutex_);
  queue_.clear();
}

} // namespace velora
