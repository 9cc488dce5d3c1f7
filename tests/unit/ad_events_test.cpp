// Ad events raised on a network's own thread reach handlers only on the main
// thread, from the frame's pump, in the order they were sent, and never after
// the handler (or its component) is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "components.h"
#include "engine_fixture.h"
#include "platform/registry.h"

using namespace velora;

namespace {

constexpr int kBurst = 2000;

// e0, e1, ... Appended rather than "e" + std::to_string(i): GCC 12 at -O3 takes
// the insert that operator+ inlines for an overlapping copy (-Wrestrict).
std::string eventName(int i) {
  std::string name = "e";
  name += std::to_string(i);
  return name;
}

// Sends a burst of events of one kind from a thread of its own, named e0, e1, ...
std::thread burst(HeadlessAds& ads, AdKind kind, int first, int count) {
  return std::thread([&ads, kind, first, count] {
    for (int i = first; i < first + count; ++i) ads.send(kind, eventName(i), "m");
  });
}

std::vector<std::string> names(int first, int count) {
  std::vector<std::string> out;
  for (int i = first; i < first + count; ++i) out.push_back(eventName(i));
  return out;
}

TEST(AdEvents, BurstsFromAnotherThreadArriveOnTheMainThreadInOrderAndNoneAfterDetach) {
  HeadlessAds ads;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> seen;
  std::atomic<int> offMain{0};
  const int token = ads.attach(AdKind::Rewarded, [&](const std::string& e, const std::string&) {
    if (std::this_thread::get_id() != mainThread) ++offMain;
    seen.push_back(e);
  });
  int otherKind = 0;
  ads.attach(AdKind::Banner, [&](const std::string&, const std::string&) { ++otherKind; });

  // The main thread pumps while the burst is still being sent.
  std::thread sender = burst(ads, AdKind::Rewarded, 0, kBurst);
  for (int i = 0; i < 200; ++i) ads.pump();
  sender.join();
  EXPECT_TRUE(seen.size() <= static_cast<std::size_t>(kBurst));
  ads.pump();
  EXPECT_EQ(seen, names(0, kBurst));
  EXPECT_EQ(offMain, 0);
  EXPECT_EQ(otherKind, 0);

  // Events queued before the detach are not delivered after it.
  burst(ads, AdKind::Rewarded, kBurst, 100).join();
  ads.detach(token);
  burst(ads, AdKind::Rewarded, kBurst + 100, 100).join();
  ads.pump();
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kBurst));
}

// Through the engine: a placement's handlers log each event once, in order, on
// the main thread; a destroyed placement logs nothing more.
TEST(AdEvents, PlacementsHearEventsFromAnotherThreadOnlyWhileTheyLive) {
  ComponentRegistry registry;
  registerGameComponents(registry);
  SceneLibrary scenes(registry);
  scenes.addScene("ads", Json::parse(R"({"objects": [
      {"name": "first", "components": [{"type": "netivhide"}]},
      {"name": "second", "components": [{"type": "netivhide"}]}]})"),
                  "ads");
  scenes.addScene("empty", Json::parse(R"({"objects": [{"name": "title"}]})"), "empty");
  velora::testing::HeadlessRig rig;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  rig.services.log.setSink([&](const std::string&) {
    if (std::this_thread::get_id() != mainThread) ++offMain;
  });
  auto engine = rig.makeEngine(scenes);
  engine->loadScene("ads");
  engine->frame(0.02f);

  std::thread sender = burst(rig.services.ads, AdKind::Native, 0, kBurst);
  for (int i = 0; i < 100; ++i) engine->frame(0.02f);
  sender.join();
  engine->frame(0.02f);
  std::vector<std::string> expected;
  for (const std::string& e : names(0, kBurst))
    for (int placement = 0; placement < 2; ++placement)
      expected.push_back("handler onAdmobNativeBannerEvent---" + e + "   m");
  EXPECT_EQ(rig.services.log.lines(), expected);

  // A destroy at the end of a frame comes after that frame's events; from
  // then on only the survivor logs.
  rig.services.log.clear();
  burst(rig.services.ads, AdKind::Native, 0, 10).join();
  engine->destroy(engine->find("first").id());
  engine->frame(0.02f); // the events are delivered before the end-of-frame destroy
  EXPECT_EQ(rig.services.log.lines().size(), 20u);
  rig.services.log.clear();
  burst(rig.services.ads, AdKind::Native, 10, 10).join();
  engine->frame(0.02f);
  EXPECT_EQ(rig.services.log.lines().size(), 10u);

  // Queued before the scene goes, due after it: nobody hears them.
  rig.services.log.clear();
  burst(rig.services.ads, AdKind::Native, 20, 10).join();
  engine->loadScene("empty");
  engine->frame(0.02f);
  burst(rig.services.ads, AdKind::Native, 30, 10).join();
  engine->frame(0.02f);
  EXPECT_TRUE(rig.services.log.lines().empty());
  EXPECT_EQ(offMain, 0);
}

} // namespace
