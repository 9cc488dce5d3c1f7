#include "run/gamestart.h"

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/random.h"
#include "state/fields.h"

namespace velora::run {

namespace {
constexpr float kLevelTime = 35;   // seconds of level time per level-up
constexpr float kAutoOpen = 10;    // the gate opens by itself after this
constexpr float kReload = 10;      // the ended run's scene reloads after this
constexpr float kReloadVr = 5;     // the same in headset play
constexpr float kBannerTime = 2;   // seconds the level-up banner shows
constexpr float kBoostSpeed = 8;   // course speed during a boost
constexpr float kSpeedStep = 0.2f; // raise of the speed factor per level-up
constexpr float kTopSpeed = 4.2f;  // where the speed factor ends up
constexpr float kMaxRoll = 90;     // cap of the scenery's roll rate
} // namespace

void gamestart::openGate() {
  self().setRendererEnabled(false);
  self().setColliderEnabled(false);
  state().gameonn.gamerun = true;
  tex.setActive(false);
}

void gamestart::drawOffsets() {
  D1 = random().range(-0.2f, 0.2f);
  D2 = random().range(-0.2f, 0.2f);
  D3 = random().range(-0.2f, 0.2f);
}

void gamestart::setCourseSpeed(float speed) {
  ani1.setFloat("anispeed", speed);
  ani2.setFloat("cubespeed", speed);
}

void gamestart::start() {
  gameleveltimer = 0;
  scaleeon = false;
  autotimA = 0;
  autotimB = 0;
  drawOffsets();
  state().gamestart.vrmode = false;
  if (state().score.gamecontinue) {
    // A paid continue: the run goes on at once, at the speed it had.
    openGate();
    return;
  }
  setCourseSpeed(0);
  state().gameonn.gamerun = false;
  self().setRendererEnabled(true);
  self().setColliderEnabled(true);
  tex.setActive(true);
  state().gamestart.speed = 1;
}

void gamestart::onPress() {
  openGate();
  autotimA = 0;
  autotimB = 0;
}

void gamestart::update() {
  const float dt = deltaTime();
  if (input().remoteDown()) {
    openGate();
    autotimA = 0;
    autotimB = 0;
  }
  if (!state().gameonn.gameonn) {
    setCourseSpeed(0);
    ani3.setFloat("anispeed", 0);
    ani4.setFloat("anispeed", 0);
    ani5.setFloat("anispeed", 0);
  }
  if (state().gameonn.gamerun) {
    autotimA = 0;
    autotimB = 0;
    if (state().power.poweron == 0) {
      const float speed = state().gamestart.speed;
      setCourseSpeed(speed);
      ani3.setFloat("anispeed", speed + D1);
      ani4.setFloat("anispeed", speed + D2);
      ani5.setFloat("anispeed", speed + D3);
      gameleveltimer = gameleveltimer + dt;
      if (gameleveltimer > kLevelTime) {
        levelUp();
        gameleveltimer = 0;
      }
    }
    if (state().power.poweron == 1) setCourseSpeed(kBoostSpeed);
    if (scaleeon) {
      levelup.setActive(true);
      levelup.setLocalScale({4 - tim, 4 - tim, 1});
      tim = tim + dt;
      if (tim > kBannerTime) {
        scaleeon = false;
        levelup.setActive(false);
        tim = 0;
      }
    }
  }
  // Repeats every frame while the flag holds, without touching the timers.
  if (state().gamestart.vrmode) openGate();
  if (!state().gameonn.gamerun) {
    autotimA = autotimA + dt;
    if (autotimA > kAutoOpen) {
      autotimA = 0;
      openGate();
    }
  }
  if (!state().gameonn.gameonn) {
    autotimB = autotimB + dt;
    if (autotimB > (state().playvr.vr ? kReloadVr : kReload)) {
      engine().loadScene(engine().sceneIndex());
      autotimB = 0;
    }
  }
}

// The speed factor grows in float steps from 1: after fifteen raises it is
// 4.0000005, so the sixteenth level-up takes the silent branch.
void gamestart::levelUp() {
  state().wave.wave = state().wave.wave + 1;
  if (state().roll3.rollz < kMaxRoll) state().roll3.rollz = state().roll3.rollz + 5;
  if (state().gamestart.speed > 4) {
    state().gamestart.speed = kTopSpeed;
    return;
  }
  state().gamestart.speed = state().gamestart.speed + kSpeedStep;
  drawOffsets();
  self().setClip(wavechange.name);
  self().play();
  scaleeon = true;
}

void wave::start() {
  if (!state().score.gamecontinue) {
    state().wave.wave = 1;
    state().roll3.rollz = 0;
  }
}

void wave::update() { self().setText(shown_(state().wave.wave)); }

} // namespace velora::run
