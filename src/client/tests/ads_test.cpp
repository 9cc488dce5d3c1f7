// The simulated ad network: loading in real time, full-screen ads that the
// player closes, and rewards only for videos watched to the end.
#include <gtest/gtest.h>

#include "client/simulated_ads.h"

namespace velora::client {
namespace {

// Records events as "kind event message" in the order they arrive. An empty message leaves a
// trailing space, which the expected strings must include.
struct Events {
  std::vector<std::string> seen;
  AdHandler handler(const char* kind) {
    // The handler holds a pointer to this object, so the object must not move or go away while
    // pump() may still call it.
    return [this, kind](const std::string& e, const std::string& m) {
      seen.push_back(std::string(kind) + " " + e + " " + m);
    };
  }
};

TEST(SimulatedAds, LoadsBecomeReadyAfterADelayAndEventsArriveFromPump) {
  SimulatedAds ads(1.5f, 6.0f);
  Events ev;
  ads.attach(AdKind::Interstitial, ev.handler("i"));
  ads.loadInterstitial("unit");
  ads.advance(1.0f);
  EXPECT_FALSE(ads.interstitialReady());
  // 1.0 + 0.6 passes the 1.5 s load time, while the first step alone did not.
  ads.advance(0.6f);
  EXPECT_TRUE(ads.interstitialReady());
  EXPECT_TRUE(ev.seen.empty()); // nothing outside pump()
  ads.pump();
  EXPECT_EQ(ev.seen, std::vector<std::string>{"i onAdLoaded "});
  ads.showInterstitial();
  EXPECT_FALSE(ads.interstitialReady());
  EXPECT_EQ(ads.screen(), SimulatedAds::Screen::Interstitial);
  ads.advance(60.0f);
  EXPECT_TRUE(ads.fullScreen()); // until the player closes it
  ads.close();
  ads.pump();
  EXPECT_EQ(ev.seen.back(), "i onAdClosed ");
}

// Both cases use a 6 s video: closing after 2 s leaves 4 s unwatched, while 6.5 s runs past the
// end.
TEST(SimulatedAds, OnlyAVideoWatchedToTheEndRewards) {
  struct Case {
    float watch;
    bool rewarded;
  } cases[] = {{2.0f, false}, {6.5f, true}};
  for (const Case& c : cases) {
    SimulatedAds ads(1.5f, 6.0f);
    Events ev;
    ads.attach(AdKind::Rewarded, ev.handler("r"));
    ads.showRewardedVideo(); // nothing loaded: nothing shows
    EXPECT_FALSE(ads.fullScreen());
    ads.loadRewardedVideo("unit");
    ads.advance(2.0f);
    ads.showRewardedVideo();
    ads.advance(c.watch);
    ads.close();
    ads.pump();
    // Exactly one completion is required for a reward; the event's message is empty, hence the
    // trailing space.
    const bool completed = std::count(ev.seen.begin(), ev.seen.end(), "r onRewardedVideoCompleted ") == 1;
    EXPECT_EQ(completed, c.rewarded) << c.watch;
    // The optional is compared with a bool, so an unset value fails in both cases.
    EXPECT_EQ(ads.lastRewardedWatched(), c.rewarded);
  }
}

TEST(SimulatedAds, BannersShowAtTheirPlacesAndGo) {
  SimulatedAds ads;
  const glm::ivec2 screen(960, 480);
  ads.showBanner("u", AdSize::SmartBanner, AdPosition::Top, 0, "defaultBanner");
  ads.showNativeBanner("u", 500, 280, AdPosition::Middle, 0, "defaultNativeBanner");
  ads.showBanner("u", AdSize::SmartBanner, AdPosition::Bottom, 0, "defaultBanner"); // the same name moves
  ASSERT_EQ(ads.banners().size(), 2u);
  // Showing defaultBanner again removed the first entry and appended the new one, so the native
  // banner is now at index 0. The shorter side is 480, so one dp is one pixel here.
  const Rect banner = SimulatedAds::bannerRect(ads.banners()[1], screen);
  EXPECT_EQ(banner.min, glm::vec2(0, 0));
  EXPECT_EQ(banner.max, glm::vec2(960, 50));
  const Rect native = SimulatedAds::bannerRect(ads.banners()[0], screen);
  // Centred: (960 - 500) / 2 = 230 across and (480 - 280) / 2 = 100 up.
  EXPECT_EQ(native.min, glm::vec2(230, 100));
  EXPECT_EQ(native.max, glm::vec2(730, 380));
  ads.removeNativeBanner("defaultBanner"); // not a native one of that name
  EXPECT_EQ(ads.banners().size(), 2u);
  ads.removeNativeBanner("defaultNativeBanner");
  ads.removeBanner("defaultBanner");
  EXPECT_TRUE(ads.banners().empty());
}

TEST(SimulatedAds, TheVideoServiceLoadsByItselfAndAgainAfterEachShow) {
  SimulatedAds ads(1.5f, 6.0f);
  EXPECT_FALSE(ads.ready());
  ads.advance(1.6f);
  ASSERT_TRUE(ads.ready());
  ads.show();
  EXPECT_FALSE(ads.ready());
  EXPECT_EQ(ads.screen(), SimulatedAds::Screen::Video);
  // The button spans (744, 424) to (788, 468), so the screen's centre misses it and its own
  // middle, (766, 446), hits.
  const Rect x = SimulatedAds::closeButton({800, 480});
  EXPECT_FALSE(ads.press({400, 240}, {800, 480}));
  EXPECT_TRUE(ads.press((x.min + x.max) * 0.5f, {800, 480}));
  EXPECT_FALSE(ads.fullScreen());
  // No load is requested here: closing the video started the next one, and 1.6 s is enough to
  // finish it.
  ads.advance(1.6f);
  EXPECT_TRUE(ads.ready());
}

} // namespace
} // namespace velora::client
