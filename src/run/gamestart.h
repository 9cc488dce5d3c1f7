#pragma once
#include "platform/format.h"
#include "platform/registry.h"

namespace velora::run {

// The start gate and the level clock. The run waits until a tap, the remote
// button, headset play or a 10 s timer opens the gate; while it runs, every
// 35 s without a power-up raises the level, and after it ends the scene
// reloads by itself.
class gamestart : public Component {
public:
  AnimRef ani1;
  AnimRef ani2;
  AnimRef ani3;
  AnimRef ani4;
  AnimRef ani5;
  ObjRef tex;
  ObjRef levelup;
  SoundClip wavechange;

  void start() override;
  void onPress() override;
  void update() override;

  VELORA_FIELDS(ani1, ani2, ani3, ani4, ani5, tex, levelup, wavechange, gameleveltimer, scaleeon, tim,
                autotimA, autotimB, D1, D2, D3)

private:
  void openGate();
  void drawOffsets();
  void levelUp();
  void setCourseSpeed(float speed);

  float gameleveltimer = 0;
  bool scaleeon = false;
  float tim = 0;
  float autotimA = 0;
  float autotimB = 0;
  float D1 = 0;
  float D2 = 0;
  float D3 = 0;
};

// Resets the level number at the start of a fresh run and shows it.
class wave : public Component {
public:
  void start() override;
  void update() override;

private:
  NumberText shown_;
};

} // namespace velora::run
