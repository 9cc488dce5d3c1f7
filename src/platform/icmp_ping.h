#pragma once
// A real ICMP echo, sent and awaited on a thread of its own: a datagram ICMP
// socket where the system allows one to this user, else a raw socket. done()
// only reads a flag. Without either socket the echo says why, once, through
// the report, and is never done.
//
// The worker is made by the thread that calls start(), so it sends from that
// thread's network namespace.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/diagnostics.h"
#include "platform/services.h"

namespace velora {

class IcmpPing final : public Ping {
public:
  // Problems go to `report` (the host's diagnostics), called on the echo's
  // thread.
  explicit IcmpPing(Diagnostics report = {});
  ~IcmpPing() override;
  IcmpPing(const IcmpPing&) = delete;
  IcmpPing& operator=(const IcmpPing&) = delete;

  // The address must be a dotted IPv4 address; anything else is an echo that
  // never completes (and is never sent).
  void start(const std::string& address) override;
  bool done() const override;
  // Why the echo in flight could not be sent; empty while it is in flight,
  // answered, or not yet tried.
  std::string failure() const;

  // The state one echo shares with its worker.
  struct Echo;

private:
  void stop();
  Diagnostics report_;
  std::shared_ptr<Echo> echo_;
  std::thread worker_;
  std::uint16_t sequence_ = 0;
  std::shared_ptr<std::atomic<bool>> reported_;
};

} // namespace velora
