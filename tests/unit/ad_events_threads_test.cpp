// Ad events sent from the ad network's own threads, in bursts of thousands:
// every one reaches the handlers on the main thread, in the order each thread
// sent them, and none reaches a handler after it was detached.
#include "platform/ad_events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace velora {
namespace {

constexpr int kSenders = 4;
constexpr int kBurst = 5000;
constexpr int kBursts = 4;

// "SENDER:N" for the Nth event of a sender.
std::string label(int sender, int n) { return std::to_string(sender) + ":" + std::to_string(n); }

TEST(AdEventsThreads, BurstsFromOtherThreadsArriveOnTheMainThreadInOrder) {
  AdEvents events;
  const std::thread::id main = std::this_thread::get_id();
  std::vector<int> next(kSenders, 0);
  int delivered = 0, offMain = 0, outOfOrder = 0;
  events.attach(AdKind::Interstitial, [&](const std::string& name, const std::string& message) {
    if (std::this_thread::get_id() != main) ++offMain;
    const int sender = std::stoi(name);
    if (message != label(sender, next[static_cast<std::size_t>(sender)]++)) ++outOfOrder;
    ++delivered;
  });

  std::atomic<int> running{kSenders};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s)
    senders.emplace_back([&, s] {
      for (int b = 0; b < kBursts; ++b) {
        for (int i = 0; i < kBurst; ++i)
          events.send(AdKind::Interstitial, std::to_string(s), label(s, b * kBurst + i));
        std::this_thread::yield();
      }
      --running;
    });
  // The main thread's frames, while the bursts come in and after.
  while (running > 0) events.pump();
  for (std::thread& t : senders) t.join();
  events.pump();

  EXPECT_EQ(delivered, kSenders * kBursts * kBurst);
  EXPECT_EQ(offMain, 0);
  EXPECT_EQ(outOfOrder, 0);
}

TEST(AdEventsThreads, NoEventReachesAHandlerAfterItIsDetached) {
  AdEvents events;
  bool detached = false;
  int afterDetach = 0, heard = 0, heardBySelfDetaching = 0;
  const int token = events.attach(AdKind::Rewarded, [&](const std::string&, const std::string&) {
    if (detached) ++afterDetach;
    ++heard;
  });
  // Detaches itself on its first event: the rest of that pump passes it by.
  int self = 0;
  self = events.attach(AdKind::Rewarded, [&](const std::string&, const std::string&) {
    ++heardBySelfDetaching;
    events.detach(self);
  });

  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) events.send(AdKind::Rewarded, "onAdLoaded", "");
  });
  while (heard < 10000) events.pump();
  events.detach(token);
  detached = true;
  for (int i = 0; i < 1000; ++i) events.pump();
  stop = true;
  sender.join();
  events.pump();

  EXPECT_EQ(afterDetach, 0);
  EXPECT_EQ(heardBySelfDetaching, 1);
}

// A handler that sends (as a bridge does when a handler shows an ad) has its
// event delivered in the same pump, after those already queued.
// What a handler sends waits for the next pump, like what any other thread
// sends meanwhile: a pump delivers only what was queued when it began.
TEST(AdEventsThreads, EventsSentByHandlersArriveInTheNextPump) {
  AdEvents events;
  std::vector<std::string> seen;
  events.attach(AdKind::Interstitial, [&](const std::string& name, const std::string&) {
    seen.push_back(name);
    if (name == "onAdLoaded") events.send(AdKind::Interstitial, "onAdOpened", "");
  });
  events.send(AdKind::Interstitial, "onAdLoaded", "");
  events.send(AdKind::Interstitial, "onAdClosed", "");
  events.pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"onAdLoaded", "onAdClosed"}));
  events.pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"onAdLoaded", "onAdClosed", "onAdOpened"}));
}

} // namespace
} // namespace velora
