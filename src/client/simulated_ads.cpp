/*
 * Stands in for an ad network using nothing but timers and drawing. A load request starts a timer,
 * advance() runs it down and marks the ad ready, and a show call spends that readiness and sets
 * screen_, the one full-screen state that blocks other full-screen ads until close() clears it.
 * Banners live in a list of their own and age towards being loaded. Events go through events_ and
 * reach the handlers from pump(), so game code does not run in the middle of advance() or close().
 * Drawing and pressing take their rectangles from the same layout functions.
 */
#include "client/simulated_ads.h"

#include <algorithm>
#include <cmath>

#include "render/renderer.h"

namespace velora::client {

namespace {
constexpr float kBannerLoadSeconds = 0.5f;
// Density-independent pixels: the game lays ads out for a screen 480 across
// its shorter side.
float dp(glm::ivec2 screen) {
  // Never below 1, so a small window keeps full-size ads: a shorter side of 1080 gives 2.25, one
  // of 480 gives 1, and one of 240 still gives 1.
  return std::max(1.0f, static_cast<float>(std::min(screen.x, screen.y)) / 480.0f);
}
} // namespace

SimulatedAds::SimulatedAds(float loadSeconds, float videoSeconds)
    : loadSeconds_(loadSeconds), videoSeconds_(videoSeconds) {
  // The video service has no load call of its own, so its first load starts here and close()
  // starts each later one.
  startLoad(video_);
}

bool SimulatedAds::Banner::loaded() const { return age >= kBannerLoadSeconds; }

void SimulatedAds::initialize(const std::string&, const AdProperties&) {}

int SimulatedAds::attach(AdKind kind, AdHandler handler) { return events_.attach(kind, std::move(handler)); }

void SimulatedAds::detach(int token) { events_.detach(token); }

void SimulatedAds::send(AdKind kind, const std::string& event, const std::string& message) {
  events_.send(kind, event, message);
}

void SimulatedAds::putBanner(Banner b) {
  // A plain and a native banner may share a name, so both name and kind must match. The
  // replacement goes to the end of the list with age 0: it loads again, sends onAdLoaded again and
  // is drawn after the others.
  std::erase_if(banners_, [&](const Banner& o) { return o.name == b.name && o.native == b.native; });
  banners_.push_back(std::move(b));
}

void SimulatedAds::showBanner(const std::string&, AdSize, AdPosition pos, int marginY,
                              const std::string& name) {
  // A width of 0 makes bannerRect() span the screen; the requested AdSize is not used, so each
  // plain banner is a strip 50 dp high.
  putBanner({name, pos, {0, 50}, false, marginY, 0.0f});
}

void SimulatedAds::removeBanner(const std::string& name) {
  std::erase_if(banners_, [&](const Banner& b) { return !b.native && b.name == name; });
}

void SimulatedAds::showNativeBanner(const std::string&, int width, int height, AdPosition pos, int marginY,
                                    const std::string& name) {
  // Clamped to at least 1, because a width of 0 would be taken for a full-width banner.
  putBanner({name, pos, {std::max(1, width), std::max(1, height)}, true, marginY, 0.0f});
}

void SimulatedAds::removeNativeBanner(const std::string& name) {
  std::erase_if(banners_, [&](const Banner& b) { return b.native && b.name == name; });
}

void SimulatedAds::startLoad(Loader& l) {
  // A repeated request neither restarts the timer nor leads to a second onAdLoaded; an ad already
  // loaded stays until it is shown.
  if (l.loading || l.ready) return;
  l.loading = true;
  l.left = loadSeconds_;
}

void SimulatedAds::loadInterstitial(const std::string&) { startLoad(interstitial_); }
void SimulatedAds::loadRewardedVideo(const std::string&) { startLoad(rewarded_); }

void SimulatedAds::showInterstitial() {
  // When another full-screen ad is up the request is dropped, but the loaded ad stays ready for a
  // later call.
  if (!interstitial_.ready || fullScreen()) return;
  interstitial_.ready = false;
  screen_ = Screen::Interstitial;
  send(AdKind::Interstitial, "onAdOpened");
}

void SimulatedAds::showRewardedVideo() {
  if (!rewarded_.ready || fullScreen()) return;
  rewarded_.ready = false;
  screen_ = Screen::Rewarded;
  countdown_ = videoSeconds_;
  // Cleared for each show, so a video watched earlier cannot count for this one.
  watched_ = false;
  send(AdKind::Rewarded, "onAdOpened");
}

// Unlike the other two show calls this sends no event; the caller can follow it through ready()
// and screen().
void SimulatedAds::show() {
  if (!video_.ready || fullScreen()) return;
  video_.ready = false;
  screen_ = Screen::Video;
  countdown_ = videoSeconds_;
}

// Expects the seconds since the last call. A loader finishes in the first call that brings its
// time to zero or below: 1.5 s less steps of 1.0 and 0.6 leaves -0.1, so it is ready in the
// second.
void SimulatedAds::advance(float seconds) {
  for (Loader* l : {&interstitial_, &rewarded_, &video_}) {
    if (!l->loading) continue;
    l->left -= seconds;
    if (l->left > 0.0f) continue;
    l->loading = false;
    l->ready = true;
    // The loader's address tells which ad finished; video_ matches neither test and becomes ready
    // silently.
    if (l == &interstitial_) send(AdKind::Interstitial, "onAdLoaded");
    if (l == &rewarded_) send(AdKind::Rewarded, "onAdLoaded");
  }
  for (Banner& b : banners_) {
    // Comparing before and after the step sends the event just once, in the step that crosses the
    // load time: age 0.4 plus 0.2 passes 0.5.
    const bool was = b.loaded();
    b.age += seconds;
    if (!was && b.loaded()) send(b.native ? AdKind::Native : AdKind::Banner, "onAdLoaded");
  }
  if ((screen_ == Screen::Rewarded || screen_ == Screen::Video) && countdown_ > 0.0f) {
    // Clamping to exactly 0 makes the equality test below reliable, and the check for a positive
    // countdown above keeps completion from being sent again in later frames.
    countdown_ = std::max(0.0f, countdown_ - seconds);
    if (countdown_ == 0.0f && screen_ == Screen::Rewarded) {
      watched_ = true;
      send(AdKind::Rewarded, "onRewardedVideoCompleted", "");
    }
  }
}

// Closing early is allowed: watched_ is then still false and no completion event has been sent.
// With no ad showing this does nothing, so no stray onAdClosed goes out.
void SimulatedAds::close() {
  switch (screen_) {
  case Screen::None:
    return;
  case Screen::Interstitial:
    send(AdKind::Interstitial, "onAdClosed");
    break;
  case Screen::Rewarded:
    lastWatched_ = watched_;
    send(AdKind::Rewarded, "onAdClosed");
    break;
  case Screen::Video:
    startLoad(video_);
    break;
  }
  if (screen_ == Screen::Video) video_.ready = false;
  screen_ = Screen::None;
  countdown_ = 0.0f;
}

// A false return while an ad is up means the press missed the button; it does not mean the press
// is free for the game, which can ask fullScreen().
bool SimulatedAds::press(glm::vec2 pixel, glm::ivec2 screen) {
  if (!fullScreen() || !closeButton(screen).contains(pixel)) return false;
  close();
  return true;
}

void SimulatedAds::pump() { events_.pump(); }

Rect SimulatedAds::bannerRect(const Banner& b, glm::ivec2 screen) {
  const float s = dp(screen);
  const glm::vec2 full(screen);
  // Scaled first and then cut to the screen, so an oversized native banner fills the screen at
  // most.
  glm::vec2 size = b.size.x == 0 ? glm::vec2(full.x, 50.0f * s) : glm::vec2(b.size) * s;
  size = glm::min(size, full);
  const float margin = static_cast<float>(b.marginY) * s;
  float y = margin;
  if (b.position == AdPosition::Top) y = full.y - size.y - margin;
  // y grows upwards, so subtracting the margin moves the banner down from the centre.
  if (b.position == AdPosition::Middle) y = (full.y - size.y) * 0.5f - margin;
  const float x = (full.x - size.x) * 0.5f;
  return {{x, y}, {x + size.x, y + size.y}};
}

// A 44 dp square set 12 dp in from the top right corner: at 800 by 480 it runs from (744, 424) to
// (788, 468).
Rect SimulatedAds::closeButton(glm::ivec2 screen) {
  const float s = 44.0f * dp(screen), m = 12.0f * dp(screen);
  const glm::vec2 full(screen);
  return {{full.x - m - s, full.y - m - s}, {full.x - m, full.y - m}};
}

void SimulatedAds::draw(render::Renderer& r, glm::ivec2 screen) const {
  const float s = dp(screen);
  const glm::vec4 white(1.0f), ink(0.1f, 0.1f, 0.12f, 1.0f), mark(1.0f, 0.8f, 0.1f, 1.0f);
  // A full-screen ad covers the banners.
  for (const Banner& b : banners_) {
    if (!b.loaded() || fullScreen()) continue;
    const Rect rc = bannerRect(b, screen);
    r.overlayRect(rc.min, rc.max, glm::vec4(0.2f, 0.2f, 0.25f, 1.0f));
    // The lighter panel is inset by 2 dp, leaving the dark rectangle beneath as a border.
    r.overlayRect(rc.min + 2.0f * s, rc.max - 2.0f * s, glm::vec4(0.93f, 0.93f, 0.9f, 1.0f));
    const glm::vec2 c = (rc.min + rc.max) * 0.5f;
    float h = std::min(18.0f * s, (rc.max.y - rc.min.y) * 0.36f);
    // Measured with the longer of the two prefixes, so the name line fits for either kind; text
    // width is taken to grow in proportion to height.
    h = std::min(h, h * (rc.max.x - rc.min.x) * 0.8f /
                        std::max(1.0f, r.measureText("native banner " + b.name, h).x));
    r.overlayText("SIMULATED AD", {c.x, c.y + h * 0.1f}, h, ink, {0.5f, 0.0f}, false);
    r.overlayText((b.native ? "native banner " : "banner ") + b.name, {c.x, c.y - h * 0.1f}, h * 0.7f, ink,
                  {0.5f, 1.0f}, false);
  }
  if (!fullScreen()) return;
  const glm::vec2 full(screen);
  r.overlayRect({0, 0}, full, glm::vec4(0.05f, 0.05f, 0.08f, 0.96f));
  r.overlayRect({0, full.y * 0.3f}, {full.x, full.y * 0.7f}, glm::vec4(0.15f, 0.35f, 0.6f, 1.0f));
  // Text shrinks to fit a narrow window.
  auto fit = [&](const std::string& t, float h) {
    // Text measuring 1000 wide in an 800 wide window is scaled by 0.72, to 90% of the width; the
    // floor of 1 avoids dividing by zero.
    return std::min(h, h * full.x * 0.9f / std::max(1.0f, r.measureText(t, h).x));
  };
  r.overlayText("SIMULATED AD", {full.x * 0.5f, full.y * 0.58f}, fit("SIMULATED AD", 48.0f * s), mark);
  std::string line;
  switch (screen_) {
  case Screen::Interstitial:
    line = "Interstitial - close it to go on";
    break;
  case Screen::Rewarded:
    // Rounded up, so 0.2 s left still reads 1 and the message changes only when the countdown has
    // really ended.
    line = countdown_ > 0.0f ? "Rewarded video: " + std::to_string(static_cast<int>(std::ceil(countdown_))) +
                                   " s left (closing now gives no reward)"
                             : "Reward earned - close the video";
    break;
  case Screen::Video:
    line = countdown_ > 0.0f
               ? "Video ad: " + std::to_string(static_cast<int>(std::ceil(countdown_))) + " s left"
               : "Video finished - close it";
    break;
  case Screen::None:
    break;
  }
  r.overlayText(line, {full.x * 0.5f, full.y * 0.42f}, fit(line, 20.0f * s), white);
  if (screen_ == Screen::Rewarded || screen_ == Screen::Video) {
    // The countdown bar.
    const float done = videoSeconds_ > 0.0f ? 1.0f - countdown_ / videoSeconds_ : 1.0f;
    r.overlayRect({full.x * 0.2f, full.y * 0.33f}, {full.x * 0.8f, full.y * 0.33f + 8.0f * s},
                  glm::vec4(0.3f, 0.3f, 0.35f, 1.0f));
    r.overlayRect({full.x * 0.2f, full.y * 0.33f}, {full.x * (0.2f + 0.6f * done), full.y * 0.33f + 8.0f * s},
                  mark);
  }
  const Rect x = closeButton(screen);
  r.overlayRect(x.min, x.max, glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
  r.overlayText("X", (x.min + x.max) * 0.5f, (x.max.y - x.min.y) * 0.8f, ink, glm::vec2(0.5f), false);
}

} // namespace velora::client
