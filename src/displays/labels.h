#pragma once
#include "platform/format.h"
#include "platform/registry.h"

namespace velora::displays {

// Counts the run's score (100 per second, 300 during a boost) and distance
// (10 per second) while the run has not ended, and shows the score rounded up.
class scoreee : public Component {
public:
  void update() override;

private:
  NumberText shown_;
};

// The coins picked up in this scene's run.
class coinsview : public Component {
public:
  void update() override;

private:
  NumberText shown_;
};

// The wallet.
class savedtotalcoins : public Component {
public:
  void update() override;

private:
  NumberText shown_;
};

// The stored best score.
class lastscoreview : public Component {
public:
  void update() override;

private:
  NumberText shown_;
};

// Whether the sound is on ("volumeintt" 1), in the words `on` and `off`.
class soundview : public Component {
public:
  std::string on, off;

  void update() override;

  VELORA_FIELDS(on, off)
};

// The camera view chosen ("cammode" 1 the close one), in the words `chase`
// and `close`.
class cameraview : public Component {
public:
  std::string chase, close;

  void update() override;

  VELORA_FIELDS(chase, close)
};

} // namespace velora::displays
