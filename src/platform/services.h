#pragma once
// The platform services that components reach through the engine. Each has a
// headless implementation (headless.h) that records what it is asked.
#include <functional>
#include <string>

#include "platform/diagnostics.h"
#include "platform/handle.h"

namespace velora {

// Sound output: the engine tells it when an emitter starts or stops a clip.
class AudioOut {
public:
  virtual ~AudioOut() = default;
  virtual void play(ObjectId emitter, const std::string& objectName, const std::string& clip, bool loop) = 0;
  virtual void stop(ObjectId emitter) = 0;
  // Master volume and master pause, pushed whenever they change.
  virtual void setMaster(float volume, bool paused) = 0;
  // True while the emitter's clip is still sounding (a headless clip never ends).
  virtual bool sounding(ObjectId emitter) const = 0;
};

enum class AdKind { Banner, Interstitial, Rewarded, Native };
enum class AdPosition { Top, Bottom, Middle };
// Banner sizes the game asks for: only the smart banner (the screen's width).
enum class AdSize { SmartBanner };
const char* adKindName(AdKind k);
const char* adPositionName(AdPosition p);

// Ad request properties given when the bridge is initialised; everything but
// the test mode stays at the bridge's defaults.
struct AdProperties {
  bool isTesting = false;
};

using AdHandler = std::function<void(const std::string& event, const std::string& message)>;

// The ad-network bridge (AdMob's operations as the game uses them), one per
// process. A network may raise events on any thread; they are queued and
// delivered on the main thread by pump(), to every handler of their kind that
// is attached then. Every other operation is called on the main thread.
class AdBridge {
public:
  virtual ~AdBridge() = default;
  // May be called again by every ad component that starts; repeats are harmless.
  virtual void initialize(const std::string& appId, const AdProperties& properties) = 0;
  // Returns a token for detach().
  virtual int attach(AdKind kind, AdHandler handler) = 0;
  // The handler gets no further event, not even one queued before.
  virtual void detach(int token) = 0;
  // Banners are kept under their instance name until removed; removing a name
  // that is not shown does nothing. Margins are vertical, in the bridge's units.
  virtual void showBanner(const std::string& unitId, AdSize size, AdPosition pos, int marginY,
                          const std::string& name) = 0;
  virtual void removeBanner(const std::string& name) = 0;
  virtual void showNativeBanner(const std::string& unitId, int width, int height, AdPosition pos, int marginY,
                                const std::string& name) = 0;
  virtual void removeNativeBanner(const std::string& name) = 0;
  // Loads start in the background; readiness is polled.
  virtual void loadInterstitial(const std::string& unitId) = 0;
  virtual bool interstitialReady() const = 0;
  virtual void showInterstitial() = 0;
  virtual void loadRewardedVideo(const std::string& unitId) = 0;
  virtual bool rewardedVideoReady() const = 0;
  // A video watched to the end sends "onRewardedVideoCompleted" to the
  // rewarded-video handlers.
  virtual void showRewardedVideo() = 0;
  // Delivers queued events; the engine calls it once a frame.
  virtual void pump() = 0;
};

// The second video-ad service: is ready and show, with no result.
class VideoAds {
public:
  virtual ~VideoAds() = default;
  virtual bool ready() const = 0;
  virtual void show() = 0;
};

// One ICMP echo to an IPv4 address given as text. The echo runs outside the
// main thread; done() only asks whether its reply has arrived. A new start()
// replaces the echo in flight.
class Ping {
public:
  virtual ~Ping() = default;
  virtual void start(const std::string& address) = 0;
  virtual bool done() const = 0;
};

class PrefStore;
class DebugLog;
class DailyRuns;
class BoardLink;
class Random;
struct GameSettings;

// Everything an engine reaches outside itself.
struct Services {
  PrefStore* prefs = nullptr;
  AudioOut* audio = nullptr;
  AdBridge* ads = nullptr;
  VideoAds* video = nullptr;
  Ping* ping = nullptr;
  DebugLog* log = nullptr;
  Random* random = nullptr;
  // The game's settings; null for the defaults.
  const GameSettings* settings = nullptr;
  // Where the engine's diagnostics go.
  Diagnostics diagnostics;
  // The daily run and its board (platform/daily_runs.h); null for none.
  DailyRuns* daily = nullptr;
  BoardLink* board = nullptr;
};

} // namespace velora
