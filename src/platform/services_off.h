#pragma once
// Services that stay off: what a program wires in when the settings leave the
// ads or the echo off (and a daily flight, which has neither). Nothing is sent anywhere, no ad is ever ready,
// no event ever comes, and no echo is ever done.
#include "platform/services.h"

namespace velora {

class AdsOff final : public AdBridge {
public:
  void initialize(const std::string&, const AdProperties&) override {}
  int attach(AdKind, AdHandler) override { return ++tokens_; }
  void detach(int) override {}
  void showBanner(const std::string&, AdSize, AdPosition, int, const std::string&) override {}
  void removeBanner(const std::string&) override {}
  void showNativeBanner(const std::string&, int, int, AdPosition, int, const std::string&) override {}
  void removeNativeBanner(const std::string&) override {}
  void loadInterstitial(const std::string&) override {}
  bool interstitialReady() const override { return false; }
  void showInterstitial() override {}
  void loadRewardedVideo(const std::string&) override {}
  bool rewardedVideoReady() const override { return false; }
  void showRewardedVideo() override {}
  void pump() override {}

private:
  int tokens_ = 0;
};

class VideoOff final : public VideoAds {
public:
  bool ready() const override { return false; }
  void show() override {}
};

class EchoOff final : public Ping {
public:
  void start(const std::string&) override {}
  bool done() const override { return false; }
};

} // namespace velora
