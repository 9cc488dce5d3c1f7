/*
 * Two spawners drop templates at their own position, both built on the same two clocks. The slow
 * clock, tim, leads to tick(), which draws an obstacle, nothing, or the start of a coin run; the
 * fast one, cointim, advances only while coinson is set and makes coinRun() drop items.
 * createblocks needs gamerun for its ticks, while createblocks1 works only until the shared obstim
 * passes its window.
 */
#include "track/createblocks.h"

#include "platform/format.h"
#include "platform/random.h"
#include "state/fields.h"

namespace velora::track {

namespace {
constexpr float kTick = 1.0f;       // createblocks' tick interval
constexpr float kBurstTick = 0.06f; // createblocks1's tick interval
constexpr float kBurstWindow = 2.0f;
constexpr float kCoinItem = 0.16f; // one coin-run item per this many seconds
constexpr int kPicks = 7;          // a tick picks 0..6
constexpr int kDropOdds = 50;      // a coin item picks 0..49; 9, 14 and 20 are power drops

bool powerDrop(int r) { return r == 9 || r == 14 || r == 20; }
bool startsCoinRun(float pick) { return pick == 3 || pick == 6; }

// A pick kept as a float, used as an index (truncated); empty outside the list.
TemplateRef at(const std::vector<TemplateRef>& list, float pick) {
  const auto n = static_cast<long long>(pick);
  return n >= 0 && n < static_cast<long long>(list.size()) ? list[static_cast<std::size_t>(n)]
                                                           : TemplateRef{};
}
} // namespace

// ------------------------------------------------------------ createblocks

void createblocks::start() {
  tim = 0;
  coinson = false;
}

void createblocks::update() {
  if (!state().gameonn.gameonn) return;
  timlim = kTick;
  // Runs before the gamerun test, so an open coin run goes on dropping items while gamerun is
  // false; only tick() closes it.
  coinRun();
  if (!state().gameonn.gamerun) return;
  tim = tim + deltaTime();
  if (!(tim > timlim)) return;
  tick();
  // The overshoot is dropped rather than carried over, so ticks come slightly more than timlim
  // apart.
  tim = 0;
}

void createblocks::coinRun() {
  if (!coinson) return;
  cointim = cointim + deltaTime();
  if (!(cointim > kCoinItem)) return;
  cointim = 0;
  // Three of the 50 values are power drops, so about 6 in 100 items are one. The other items of a
  // run all use the same i, since i is redrawn only by a tick that starts no run.
  if (!powerDrop(random().range(0, kDropOdds))) {
    spawn(at(newobs, i));
    return;
  }
  powerselect = static_cast<float>(random().range(0, 4));
  // The draw gives 0 to 3, so 0 and 1 make obj5 half of the power drops.
  if (powerselect <= 1) {
    spawn(obj5);
  } else {
    spawn(at(power2, ia));
    // Redrawn after use, so the value drawn here picks the next power2 drop, not this one.
    ia = static_cast<float>(random().range(0, 2));
  }
}

void createblocks::tick() {
  if (coinson) {
    // 5 matches no spawn and starts no run, so this tick closes the run. A run thus lasts one
    // interval, about six items in a second at 0.16 s each.
    objselector = 5;
  } else {
    objselector = static_cast<float>(random().range(0, kPicks));
    if (objselector == 0) spawn(obj1);
    if (objselector == 1) spawn(obj2);
    if (objselector == 2) spawn(obj3);
    if (objselector == 4) spawn(random().range(0, 2) == 1 ? obj7 : obj6);
  }
  if (startsCoinRun(objselector)) {
    coinson = true; // the run uses the i of an earlier tick
  } else {
    coinson = false;
    i = static_cast<float>(random().range(0, 6));
  }
}

void createblocks::spawn(const TemplateRef& t) const { instantiate(t, self().position(), self().rotation()); }

// ----------------------------------------------------------- createblocks1

void createblocks1::start() {
  tim = 0;
  coinson = false;
  state().createblocks1.obstim = 0;
}

void createblocks1::update() {
  if (!state().gameonn.gameonn) return;
  float& obstim = state().createblocks1.obstim;
  obstim = obstim + deltaTime();
  log("obstim: ", obstim);
  // Past the window everything below freezes, including tim and coinson. Setting obstim back to 0
  // resumes from those values, so a coin run that was open continues.
  if (obstim > kBurstWindow) return;
  timlim = kBurstTick;
  coinRun();
  tim = tim + deltaTime();
  if (!(tim > timlim)) return;
  tick();
  tim = 0;
}

void createblocks1::coinRun() {
  if (!coinson) return;
  // cointim is kept between runs, and must be: a run lasts one tick of about 0.06 s, too short to
  // reach 0.16 s alone. With frames of 1/60 s a run adds about 0.067 s, so an item comes about
  // every third run.
  cointim = cointim + deltaTime();
  if (!(cointim > kCoinItem)) return;
  cointim = 0;
  if (!powerDrop(random().range(0, kDropOdds))) {
    spawn(obj4);
    return;
  }
  powerselect = static_cast<float>(random().range(0, 4));
  spawn(powerselect <= 1 ? obj5 : power2);
}

void createblocks1::tick() {
  if (coinson) {
    objselector = 5;
  } else {
    objselector = static_cast<float>(random().range(0, kPicks));
    if (objselector == 0) spawn(at(obj, static_cast<float>(random().range(0, 3))));
    if (objselector == 1) spawn(obj2);
    if (objselector == 2) spawn(obj3);
    if (objselector == 4) spawn(obj6);
  }
  coinson = startsCoinRun(objselector);
}

void createblocks1::spawn(const TemplateRef& t) const {
  instantiate(t, self().position(), self().rotation());
}

} // namespace velora::track
