/*
 * Events from any thread go into a locked queue, and pump() takes them out one at a time and calls
 * the handlers with the lock released, so a handler may itself call send(), attach() or detach().
 */
#include "platform/ad_events.h"

#include <algorithm>

namespace velora {

int AdEvents::attach(AdKind kind, AdHandler handler) {
  handlers_.push_back({nextToken_, kind, std::move(handler)});
  return nextToken_++;
}

std::optional<AdKind> AdEvents::detach(int token) {
  auto it =
      std::find_if(handlers_.begin(), handlers_.end(), [&](const Attached& a) { return a.token == token; });
  if (it == handlers_.end()) return std::nullopt;
  const AdKind kind = it->kind;
  handlers_.erase(it);
  return kind;
}

void AdEvents::send(AdKind kind, const std::string& event, const std::string& message) {
  const std::lock_guard lock(mutex_);
  events_.push_back({kind, event, message});
  // A send made inside a handler raises the count, while one from another thread does not, which
  // keeps the loop in pump() bounded.
  if (pumping_ == std::this_thread::get_id()) ++due_;
}

void AdEvents::pump() {
  {
    const std::lock_guard lock(mutex_);
    pumping_ = std::this_thread::get_id();
    due_ = events_.size();
  }
  for (;;) {
    Event e;
    {
      const std::lock_guard lock(mutex_);
      if (due_ == 0 || events_.empty()) {
        pumping_ = {};
        return;
      }
      --due_;
      e = std::move(events_.front());
      events_.pop_front();
    }
    // A handler may attach or detach others: walk a copy of the tokens.
    std::vector<int> tokens;
    for (const Attached& a : handlers_)
      if (a.kind == e.kind) tokens.push_back(a.token);
    for (int t : tokens) {
      auto it =
          std::find_if(handlers_.begin(), handlers_.end(), [&](const Attached& a) { return a.token == t; });
      // An earlier handler of this same event may have detached this one.
      if (it == handlers_.end()) continue;
      // The call uses a copy, because the handler may detach itself or attach others, and either
      // can invalidate the stored one while it runs.
      const AdHandler h = it->handler;
      h(e.name, e.message);
    }
  }
}

void AdEvents::clear() {
  handlers_.clear();
  const std::lock_guard lock(mutex_);
  events_.clear();
  due_ = 0;
}

} // namespace velora
