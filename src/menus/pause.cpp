#include "menus/pause.h"

#include "menus/targets.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "state/fields.h"

namespace velora::menus {

namespace {
constexpr float kPausedTimeScale = 0;

// Only a run under way pauses: not before the start gate, not after the end.
bool runUnderWay(const state::ClassFields& s) { return s.gameonn.gameonn && s.gameonn.gamerun; }

// The run is not told: a time scale of 0 freezes everything that counts frame
// time, and the physics steps stop.
void openOverlay(EngineForComponents& engine, const ObjRef& overlay) {
  overlay.setActive(true);
  engine.setTimeScale(kPausedTimeScale);
  engine.setAudioPaused(true);
}

void closeOverlay(EngineForComponents& engine, const ObjRef& overlay) {
  overlay.setActive(false);
  engine.setTimeScale(kRunningTimeScale);
  engine.setAudioPaused(false);
}
} // namespace

void pause::start() {
  pausescreen.setActive(false);
  engine().setTimeScale(kRunningTimeScale);
}

void pause::update() {
  if (runUnderWay(state()) && input().key(Key::Escape)) openOverlay(engine(), pausescreen);
}

// Called both on leaving and on coming back; either way a run shows paused.
void pause::onAppPause() {
  if (runUnderWay(state())) openOverlay(engine(), pausescreen);
}

void resume::onPress() { closeOverlay(engine(), pausescreen); }

} // namespace velora::menus
