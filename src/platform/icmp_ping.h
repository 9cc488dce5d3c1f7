#pragma once
// A real ICMP echo: a datagram ICMP socket where the system allows one to this
// user, else a raw socket. done() polls the socket without blocking.
#include <cstdint>
#include <string>

#include "platform/services.h"

namespace velora {

class IcmpPing final : public Ping {
public:
  IcmpPing() = default;
  ~IcmpPing() override;
  IcmpPing(const IcmpPing&) = delete;
  IcmpPing& operator=(const IcmpPing&) = delete;

  // The address must be a dotted IPv4 address; anything else is an echo that
  // never completes.
  void start(const std::string& address) override;
  bool done() const override;

private:
  void close();
  int fd_ = -1;
  bool raw_ = false;
  std::uint16_t id_ = 0;
  std::uint16_t sequence_ = 0;
  std::uint32_t target_ = 0;
  mutable bool replied_ = false;
};

} // namespace velora
