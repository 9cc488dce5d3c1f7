#include "track/createcube.h"

#include "platform/format.h"
#include "platform/random.h"
#include "state/fields.h"

namespace velora::track {

namespace {
constexpr float kLevelTime = 30.0f; // seconds of play per interval change
constexpr float kShortest = 0.2f;   // at or below this the interval starts again
constexpr float kStep = 0.1f;
constexpr float kFirst = 1.0f;
constexpr float kCube = 2; // the pick (0..2) that brings a cube
} // namespace

void createcube::start() { tim = 0; }

void createcube::update() {
  if (!state().gameonn.gameonn || !state().gameonn.gamerun) return;
  tim = tim + deltaTime();
  if (tim > timlim) {
    objselector = static_cast<float>(random().range(0, 3));
    if (objselector == kCube) instantiate(obj3, self().position(), self().rotation());
    tim = 0;
  }
  gameleveltimer = gameleveltimer + deltaTime();
  log("timlim", timlim, "playlife.playlife ", state().playlife.playlife);
  if (gameleveltimer > kLevelTime) {
    gameleveltimer = 0;
    changeInterval();
  }
}

void createcube::changeInterval() {
  // From 0.45 the interval goes to 0.35, 0.25, 0.15 and then 1; the test precedes the subtraction,
  // so a step can land below 0.2.
  if (timlim > kShortest)
    timlim = timlim - kStep;
  else
    timlim = kFirst;
}

void createcubecontrol::start() { ani.setBool("move", true); }

void createcubecontrol::move() { ani.setBool("move", false); }

} // namespace velora::track
