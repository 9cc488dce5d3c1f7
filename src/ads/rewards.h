#pragma once
// Coin rewards and the small buttons around the video ads.
#include "platform/registry.h"

namespace velora::ads {

// Shows the video-ad service's ad and pays 100 coins two frames later,
// whether or not it was watched; the button goes on the tenth frame.
class video_GO : public Component {
public:
  void start() override;
  void onPress() override;
  void update() override;

  VELORA_FIELDS(aud, addcoins, addtim)

private:
  ObjRef aud;            // the object whose sound emitter plays (its own)
  bool addcoins = false; // the reward sequence runs
  float addtim = 0;      // frames of the reward sequence
};

// 10 coins on every press, saved at once.
class getcoinsfromvideo : public Component {
public:
  void onPress() override;
  void onRelease() override;
};

// Hides an object of the scene.
class closeadd : public Component {
public:
  ObjRef banner;

  void onRelease() override;

  VELORA_FIELDS(banner)
};

// A demo wallet, written on start without a save of its own.
class demoscore : public Component {
public:
  void start() override;
};

} // namespace velora::ads
