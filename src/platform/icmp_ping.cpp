/*
 * Sends one ICMP echo to an IPv4 address and waits for its reply on a worker thread. start() ends
 * any earlier echo, fills a new Echo and hands it to the worker; runEcho() opens a socket, sends
 * the packet and blocks until the reply or the call off. The two threads meet only in the shared
 * Echo: done() reads its atomic flag, failure() its text under the mutex. There is no timeout, so
 * an unanswered echo keeps its worker until stop(), the next start() or the destructor.
 */
#include "platform/icmp_ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velora {

// The state of one echo, owned jointly by the IcmpPing and its worker. All but replied and failure
// is set before the thread starts and only read by the worker, so it needs no lock.
struct IcmpPing::Echo {
  in_addr target{};
  std::uint16_t id = 0, sequence = 0;
  int wake = -1; // an eventfd: written to call the worker off
  std::atomic<bool> replied{false};
  mutable std::mutex mutex;
  std::string failure; // guarded by mutex
  // Told once per IcmpPing when no echo can be sent at all.
  Diagnostics report;
  std::shared_ptr<std::atomic<bool>> reported;

  void fail(const std::string& why) {
    std::lock_guard lock(mutex);
    failure = why;
  }
};

namespace {

// Adds the data as big-endian 16-bit words, an odd last byte counting as a high byte, folds the
// carries back in and inverts. Bytes 08 00 ff ff sum to 0x107ff, fold to 0x0800 and give 0xf7ff.
std::uint16_t checksum(const unsigned char* data, std::size_t len) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < len; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
  if (len & 1) sum += static_cast<std::uint32_t>(data[len - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

class Socket {
public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

// True when the packet read from the socket is the reply to this echo.
bool isReply(const IcmpPing::Echo& e, const unsigned char* buf, std::size_t n, bool raw) {
  std::size_t offset = 0;
  if (raw) {
    // A raw socket hands over the IP header too, and sees every ICMP packet.
    if (n < 20) return false;
    // The low four bits give the header length in 32-bit words: 0x45 means 5 * 4 = 20 bytes before
    // the ICMP part.
    offset = static_cast<std::size_t>(buf[0] & 0x0f) * 4;
  }
  if (n < offset + 8) return false;
  const unsigned char* icmp = buf + offset;
  if (icmp[0] != ICMP_ECHOREPLY) return false;
  const std::uint16_t seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
  // A datagram socket rewrites the id to its own port, so only a raw reply's id is checked.
  const std::uint16_t id = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
  // start() raises the sequence each time, so a late reply to the previous echo does not pass for
  // this one.
  return seq == e.sequence && (!raw || id == e.id);
}

void runEcho(IcmpPing::Echo& e) {
  bool raw = false;
  Socket sock(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
  // Kept now, since the raw attempt below may overwrite errno and the message names both reasons.
  const int datagramError = errno;
  std::unique_ptr<Socket> rawSock;
  const Socket* s = &sock;
  if (sock.fd() < 0) {
    rawSock = std::make_unique<Socket>(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (rawSock->fd() < 0) {
      const std::string why = std::string("no ICMP socket: a datagram one is refused (") +
                              std::strerror(datagramError) + "), a raw one too (" + std::strerror(errno) +
                              ")";
      e.fail(why);
      // exchange returns the old value, so only the first failing echo reports; each one still
      // keeps its own failure text.
      if (!e.reported->exchange(true)) e.report(why + "; the connectivity check finds no connection");
      return;
    }
    s = rawSock.get();
    raw = true;
  }
  unsigned char packet[16] = {};
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<unsigned char>(e.id >> 8);
  packet[5] = static_cast<unsigned char>(e.id);
  packet[6] = static_cast<unsigned char>(e.sequence >> 8);
  packet[7] = static_cast<unsigned char>(e.sequence);
  std::memcpy(packet + 8, "velora!!", 8);
  // Bytes 2 and 3 must still be zero here, as the checksum is computed over its own field too.
  const std::uint16_t sum = checksum(packet, sizeof packet);
  packet[2] = static_cast<unsigned char>(sum >> 8);
  packet[3] = static_cast<unsigned char>(sum);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = e.target;
  if (sendto(s->fd(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
    e.fail(std::string("the echo cannot be sent: ") + std::strerror(errno));
    return;
  }
  // Wait for the reply, or for the call off.
  unsigned char buf[1500];
  for (;;) {
    pollfd fds[2] = {{s->fd(), POLLIN, 0}, {e.wake, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      e.fail(std::string("waiting for the reply failed: ") + std::strerror(errno));
      return;
    }
    // Looked at before the socket, so a call off wins even if a reply has arrived as well. The
    // eventfd is never read and stays readable, so a write made before the worker reaches poll is
    // not lost.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n =
        recvfrom(s->fd(), buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
    // With MSG_DONTWAIT a wakeup without a packet gives an error instead of blocking out the call
    // off; that, and packets from other hosts, lead back to poll.
    if (n <= 0 || from.sin_addr.s_addr != e.target.s_addr) continue;
    if (isReply(e, buf, static_cast<std::size_t>(n), raw)) {
      e.replied = true;
      return;
    }
  }
}

} // namespace

IcmpPing::IcmpPing(Diagnostics report) : report_(std::move(report)) {
  reported_ = std::make_shared<std::atomic<bool>>(false);
}

IcmpPing::~IcmpPing() { stop(); }

// Harmless when nothing runs. The order matters: wake the worker, join it, and only then close the
// descriptor, which it may be polling until it ends. Afterwards done() is false and failure() is
// empty.
void IcmpPing::stop() {
  if (worker_.joinable()) {
    const std::uint64_t one = 1;
    if (write(echo_->wake, &one, sizeof one) < 0) {
      // The worker then ends with its socket's next packet; nothing better can be done.
    }
    worker_.join();
  }
  if (echo_ && echo_->wake >= 0) ::close(echo_->wake);
  echo_.reset();
}

void IcmpPing::start(const std::string& address) {
  // The old worker must be joined first: assigning to a std::thread that is still joinable
  // terminates the program.
  stop();
  echo_ = std::make_shared<Echo>();
  // On this and the eventfd failure no worker starts: done() stays false and failure() tells why.
  if (inet_pton(AF_INET, address.c_str(), &echo_->target) != 1) {
    echo_->fail("\"" + address + "\" is not an IPv4 address");
    return;
  }
  echo_->id = static_cast<std::uint16_t>(getpid());
  echo_->sequence = ++sequence_;
  echo_->report = report_;
  echo_->reported = reported_;
  echo_->wake = eventfd(0, EFD_CLOEXEC);
  if (echo_->wake < 0) {
    echo_->fail(std::string("no event descriptor for the echo: ") + std::strerror(errno));
    return;
  }
  worker_ = std::thread([e = echo_] { runEcho(*e); });
}

bool IcmpPing::done() const { return echo_ && echo_->replied; }

std::string IcmpPing::failure() const {
  if (!echo_) return {};
  std::lock_guard lock(echo_->mutex);
  return echo_->failure;
}

} // namespace velora
