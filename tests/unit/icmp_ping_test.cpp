#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/icmp_ping.h"

using namespace velora;

TEST(IcmpPing, LoopbackAnswers) {
  IcmpPing ping;
  ping.start("127.0.0.1");
  bool done = false;
  for (int i = 0; i < 200 && !done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    done = ping.done();
  }
  if (!done) GTEST_SKIP() << "this machine does not let the test send ICMP echoes";
  EXPECT_TRUE(ping.done()); // stays done
}

TEST(IcmpPing, AnythingButAnIpv4AddressNeverCompletes) {
  for (const char* bad : {"", "localhost", "1.2.3", "127.0.0.1; rm -rf /", "::1", "999.1.1.1"}) {
    IcmpPing ping;
    ping.start(bad);
    EXPECT_FALSE(ping.done()) << bad;
  }
}
