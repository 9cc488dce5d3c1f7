#pragma once
// The event side of an ad-network bridge: attached handlers by kind, and the
// queue of events that pump() delivers on the main thread.
#include <deque>
#include <functional>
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
  // Delivers every queued event to each handler of its kind attached now.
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
  std::deque<Event> events_;
  int nextToken_ = 1;
};

} // namespace velora
