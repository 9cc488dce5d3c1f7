// The real ICMP echo, and the connectivity check that uses it. Nothing here
// leaves the machine: echoes go to the loopback address, and the echoes that
// must stay unanswered go out in a network namespace of the test's own, with
// its loopback down, or up with the kernel's echo replies switched off there.
#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "components.h"
#include "engine_fixture.h"
#include "platform/icmp_ping.h"
#include "platform/registry.h"
#include "platform/settings.h"

using namespace velora;

namespace {

// Polls the echo for up to about two seconds of real time, less when it fails.
bool answered(const IcmpPing& ping) {
  for (int i = 0; i < 200 && !ping.done() && ping.failure().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ping.done();
}

// Waits until the echo has been sent (or has failed), then a little more for
// a reply that is not coming.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

// Why this machine cannot send echoes at all, or "" when it can.
std::string noEcho() {
  IcmpPing ping([](const std::string&) {});
  ping.start("127.0.0.1");
  if (answered(ping)) return "";
  const std::string why = ping.failure();
  return why.empty() ? "" : "this machine lets the test send no ICMP echo: " + why;
}

// Runs `body` on a thread in a new network namespace whose loopback is up or
// down (an echo's worker thread, made there, stays there). Returns why it could
// not, or "".
template <class F> std::string inOwnNetwork(bool loopbackUp, F body) {
  std::string problem;
  std::thread t([&] {
    if (unshare(CLONE_NEWNET) != 0) {
      problem =
          std::string("a network namespace of the test's own needs CAP_SYS_ADMIN (run the tests as root): ") +
          std::strerror(errno);
      return;
    }
    if (loopbackUp) {
      const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      ifreq ifr{};
      std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
      const bool up = s >= 0 && ioctl(s, SIOCGIFFLAGS, &ifr) == 0 && ((ifr.ifr_flags |= IFF_UP), true) &&
                      ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
      if (s >= 0) close(s);
      if (!up) {
        problem = std::string("the namespace's loopback cannot be brought up: ") + std::strerror(errno);
        return;
      }
    }
    body(problem);
  });
  t.join();
  return problem;
}

// Switches the kernel's echo replies of the calling thread's namespace.
bool echoReplies(bool on, std::string& problem) {
  std::ofstream f("/proc/sys/net/ipv4/icmp_echo_ignore_all");
  f << (on ? "0" : "1") << "\n";
  f.close();
  if (!f) problem = "net.ipv4.icmp_echo_ignore_all cannot be written in the test's namespace";
  return static_cast<bool>(f);
}

TEST(IcmpPing, LoopbackAnswers) {
  if (const std::string why = noEcho(); !why.empty()) GTEST_SKIP() << why;
  IcmpPing ping;
  ping.start("127.0.0.1");
  ASSERT_TRUE(answered(ping)) << ping.failure();
  EXPECT_TRUE(ping.done()); // stays done
  EXPECT_EQ(ping.failure(), "");
  ping.start("127.0.0.1"); // a new echo starts undone, and is answered in its turn
  EXPECT_TRUE(answered(ping));
}

TEST(IcmpPing, AnythingButAnIpv4AddressIsNeverSent) {
  for (const char* bad : {"", "localhost", "1.2.3", "127.0.0.1; rm -rf /", "::1", "999.1.1.1"}) {
    IcmpPing ping;
    ping.start(bad);
    EXPECT_FALSE(ping.done()) << bad;
    EXPECT_NE(ping.failure().find("is not an IPv4 address"), std::string::npos) << bad;
  }
}

TEST(IcmpPing, NoRouteMeansNoReply) {
  if (const std::string why = noEcho(); !why.empty()) GTEST_SKIP() << why;
  bool done = true;
  std::string failure;
  const std::string skip = inOwnNetwork(false, [&](std::string&) {
    IcmpPing ping;
    ping.start("127.0.0.1");
    settle();
    done = ping.done();
    failure = ping.failure();
  });
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_FALSE(done);
  EXPECT_NE(failure.find("cannot be sent"), std::string::npos) << failure;
}

TEST(IcmpPing, AnEchoNobodyAnswersIsNeverDone) {
  if (const std::string why = noEcho(); !why.empty()) GTEST_SKIP() << why;
  bool answeredFirst = false, doneSecond = true;
  std::string failure;
  const std::string skip = inOwnNetwork(true, [&](std::string& problem) {
    IcmpPing ping;
    ping.start("127.0.0.1"); // the control: this namespace answers...
    answeredFirst = answered(ping);
    if (!echoReplies(false, problem)) return;
    ping.start("127.0.0.1"); // ...until its replies are switched off
    settle();
    doneSecond = ping.done();
    failure = ping.failure();
  });
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_TRUE(answeredFirst);
  EXPECT_FALSE(doneSecond);
  EXPECT_EQ(failure, ""); // sent, and waiting
}

// The connectivity check through the engine with the real echo: frames of
// 0.1 s of game time, paced so that a loopback reply has time to come.
struct Check {
  std::vector<std::string> log;
  bool earlyLine = false;
};
Check runCheck(const std::string& address) {
  ComponentRegistry registry;
  registerGameComponents(registry);
  SceneLibrary scenes(registry);
  scenes.addScene("net", Json::parse(R"({"objects": [{"name": "n", "components": [{"type": "netcheck"}]}]})"),
                  "net");
  velora::testing::HeadlessRig rig;
  IcmpPing echo;
  GameSettings settings;
  settings.echoAddress = address;
  Services services = rig.services.wire(rig.prefs, rig.random);
  services.ping = &echo;
  services.settings = &settings;
  Engine engine(EngineDescription{.scenes = scenes, .services = services});
  engine.loadScene("net");
  engine.frame(0.1f);
  engine.find("n")
      .get()
      ->components.front()
      ->type()
      .op("CheckForConnection")
      ->call(*engine.find("n").get()->components.front());
  Check c;
  for (int i = 0; i < 49; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine.frame(0.1f);
  }
  c.earlyLine = !rig.services.log.lines().empty();
  for (int i = 0; i < 5; ++i) engine.frame(0.1f);
  c.log = rig.services.log.lines();
  return c;
}

TEST(Netcheck, ARealEchoToTheLoopbackIsConnected) {
  if (const std::string why = noEcho(); !why.empty()) GTEST_SKIP() << why;
  const Check c = runCheck("127.0.0.1");
  EXPECT_FALSE(c.earlyLine); // only once the full 5 s have run out
  EXPECT_EQ(c.log, std::vector<std::string>{"Connected!"});
}

TEST(Netcheck, ARealEchoNobodyAnswersIsNotConnected) {
  if (const std::string why = noEcho(); !why.empty()) GTEST_SKIP() << why;
  Check c;
  const std::string skip = inOwnNetwork(true, [&](std::string& problem) {
    if (echoReplies(false, problem)) c = runCheck("127.0.0.1");
  });
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_FALSE(c.earlyLine);
  EXPECT_EQ(c.log, std::vector<std::string>{"Not Connected!"});
}

} // namespace
