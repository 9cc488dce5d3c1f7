#pragma once
// The event side of an ad-network bridge: attached handlers by kind, and the
// queue of events that pump() delivers on the main thread. An ad network calls
// send() from threads of its own; everything else is the main thread's.
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services.h"

namespace velora {

class AdEvents {
public:
  int attach(AdKind kind, AdHandler handler);
  // The kind of the handler removed, or nothing for an unknown token.
  std::optional<AdKind> detach(int token);
  // Any thread. Events arrive in the order they were sent.
  void send(AdKind kind, const std::string& event, const std::string& message);
  // Delivers the queued events to each handler of their kind attached at that
  // moment: those queued when it starts and those its handlers send. What other
  // threads send meanwhile waits for the next pump, so a busy sender cannot
  // keep the main thread here.
  void pump();
  void clear();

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
  std::mutex mutex_; // guards what follows
  std::deque<Event> events_;
  std::thread::id pumping_; // the thread inside pump(), if any
  std::size_t due_ = 0;     // events that pump() still delivers
};

} // namespace velora
