#pragma once
// The event side of an ad-network bridge: attached handlers by kind, and the
// queue of events that pump() delivers on the main thread.
//
// send() may be called from any thread (a network's own threads raise its
// events); the queue is the only state it touches. attach(), detach() and
// pump() belong to the main thread. An event is delivered to the handlers of
// its kind attached when it is delivered, so a handler detached while the
// event waited never sees it.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace velora {

class AdEvents {
public:
  int attach(AdKind kind, AdHandler handler);
  // The kind of the handler removed, or nothing for an unknown token.
  std::optional<AdKind> detach(int token);
  void send(AdKind kind, const std::string& event, const std::string& message);
  // Delivers the events queued before the call, in the order they were sent;
  // events sent meanwhile wait for the next pump().
  void pump();
  void clear();
  // Told of each event as pump() delivers it, once whatever the handlers (a
  // recording keeps what the network did).
  using Delivery = std::function<void(AdKind kind, const std::string& event, const std::string& message)>;
  Delivery delivered;

private:
  struct Attached {
    int token;
    AdKind kind;
    AdHandler handler;
  };
  struct Event {
    AdKind kind;
    std::string name, message;
  };
  std::vector<Attached> handlers_;
  int nextToken_ = 1;
  std::mutex queueMutex_;
  std::deque<Event> queue_; // guarded by queueMutex_
};

} // namespace velora
