#pragma once
// The front-ends' simulated ad network, behind the engine's ad-network bridge
// and video-ad service. Nothing goes out to a network: an ad "loads" in about
// a second and a half of real time, banners and native banners are drawn at
// their places, full-screen interstitials wait for the player to close them,
// and rewarded videos count down and may be closed early. Every ad is clearly
// marked SIMULATED AD. Events reach the attached handlers from pump(), on the
// main thread.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ad_events.h"
#include "platform/services.h"

namespace velora::render {
class Renderer;
}

namespace velora::client {

struct Rect {
  glm::vec2 min{0.0f}, max{0.0f};
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class SimulatedAds final : public AdBridge, public VideoAds {
public:
  explicit SimulatedAds(float loadSeconds = 1.5f, float videoSeconds = 6.0f);

  void initialize(const std::string& appId, const AdProperties& properties) override;
  int attach(AdKind kind, AdHandler handler) override;
  void detach(int token) override;
  void showBanner(const std::string& unitId, AdSize size, AdPosition pos, int marginY,
                  const std::string& name) override;
  void removeBanner(const std::string& name) override;
  void showNativeBanner(const std::string& unitId, int width, int height, AdPosition pos, int marginY,
                        const std::string& name) override;
  void removeNativeBanner(const std::string& name) override;
  void loadInterstitial(const std::string& unitId) override;
  bool interstitialReady() const override { return interstitial_.ready; }
  void showInterstitial() override;
  void loadRewardedVideo(const std::string& unitId) override;
  bool rewardedVideoReady() const override { return rewarded_.ready; }
  void showRewardedVideo() override;
  void pump() override;
  // VideoAds: loads by itself at start and again after each show.
  bool ready() const override { return video_.ready; }
  void show() override;

  // Real time passes: loads finish, a video counts down. Once a frame.
  void advance(float seconds);

  enum class Screen { None, Interstitial, Rewarded, Video };
  Screen screen() const { return screen_; }
  bool fullScreen() const { return screen_ != Screen::None; }
  float countdown() const { return countdown_; }
  // A press at `pixel` (origin bottom-left) while a full-screen ad shows:
  // true when it hit the close button (and closed the ad).
  bool press(glm::vec2 pixel, glm::ivec2 screen);
  void close();
  // Told of each event as it reaches the game.
  void onDelivery(AdEvents::Delivery d) { events_.delivered = std::move(d); }
  // Whether the last rewarded video closed had been watched to the end.
  std::optional<bool> lastRewardedWatched() const { return lastWatched_; }

  struct Banner {
    std::string name;
    AdPosition position = AdPosition::Bottom;
    glm::ivec2 size{0}; // dp; 0 width is the full screen width (smart banner)
    bool native = false;
    int marginY = 0; // dp in from its edge (down from the centre for the middle)
    float age = 0.0f;
    bool loaded() const;
  };
  const std::vector<Banner>& banners() const { return banners_; }

  // Layout in pixels, shared by drawing and pressing.
  static Rect bannerRect(const Banner& b, glm::ivec2 screen);
  static Rect closeButton(glm::ivec2 screen);
  void draw(render::Renderer& r, glm::ivec2 screen) const;

private:
  struct Loader {
    bool loading = false, ready = false;
    float left = 0.0f;
  };
  void startLoad(Loader& l);
  void send(AdKind kind, const std::string& event, const std::string& message = "");
  void putBanner(Banner b);

  float loadSeconds_, videoSeconds_;
  AdEvents events_;
  Loader interstitial_, rewarded_, video_;
  std::vector<Banner> banners_;
  Screen screen_ = Screen::None;
  float countdown_ = 0.0f;
  bool watched_ = false;
  std::optional<bool> lastWatched_;
};

} // namespace velora::client
