#pragma once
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

  template <class D> static void describe(D& d) {
    d("ani1", &gamestart::ani1)("ani2", &gamestart::ani2)("ani3", &gamestart::ani3);
    d("ani4", &gamestart::ani4)("ani5", &gamestart::ani5);
    d("tex", &gamestart::tex)("levelup", &gamestart::levelup)("wavechange", &gamestart::wavechange);
    d("gameleveltimer", &gamestart::gameleveltimer)("scaleeon", &gamestart::scaleeon)("tim", &gamestart::tim);
    d("autotimA", &gamestart::autotimA)("autotimB", &gamestart::autotimB);
    d("D1", &gamestart::D1)("D2", &gamestart::D2)("D3", &gamestart::D3);
  }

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
  template <class D> static void describe(D&) {}
};

} // namespace velora::run
