#include "platform/icmp_ping.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace velora {

namespace {

std::uint16_t checksum(const unsigned char* data, std::size_t len) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < len; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
  if (len & 1) sum += static_cast<std::uint32_t>(data[len - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

} // namespace

IcmpPing::~IcmpPing() { close(); }

void IcmpPing::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void IcmpPing::start(const std::string& address) {
  close();
  replied_ = false;
  in_addr addr{};
  if (inet_pton(AF_INET, address.c_str(), &addr) != 1) return;
  target_ = addr.s_addr;
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  raw_ = false;
  if (fd_ < 0) {
    fd_ = socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw_ = true;
  }
  if (fd_ < 0) return;
  id_ = static_cast<std::uint16_t>(getpid());
  ++sequence_;
  unsigned char packet[16] = {};
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<unsigned char>(id_ >> 8);
  packet[5] = static_cast<unsigned char>(id_);
  packet[6] = static_cast<unsigned char>(sequence_ >> 8);
  packet[7] = static_cast<unsigned char>(sequence_);
  std::memcpy(packet + 8, "velora!!", 8);
  const std::uint16_t sum = checksum(packet, sizeof packet);
  packet[2] = static_cast<unsigned char>(sum >> 8);
  packet[3] = static_cast<unsigned char>(sum);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = addr;
  if (sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) close();
}

bool IcmpPing::done() const {
  if (replied_ || fd_ < 0) return replied_;
  unsigned char buf[1500];
  for (;;) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n <= 0) return false;
    if (from.sin_addr.s_addr != target_) continue;
    std::size_t offset = 0;
    if (raw_) {
      // A raw socket hands over the IP header too.
      if (n < 20) continue;
      offset = static_cast<std::size_t>(buf[0] & 0x0f) * 4;
    }
    if (static_cast<std::size_t>(n) < offset + 8) continue;
    const unsigned char* icmp = buf + offset;
    if (icmp[0] != ICMP_ECHOREPLY) continue;
    const std::uint16_t seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
    // A datagram socket rewrites the id to its own port, so only a raw reply's id is checked.
    const std::uint16_t id = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
    if (seq != sequence_ || (raw_ && id != id_)) continue;
    replied_ = true;
    return true;
  }
}

} // namespace velora
