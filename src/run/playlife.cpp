#include "run/playlife.h"

#include <array>

#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::run {

namespace {
// Start energy by the jet flown ("playernum" 0 to 9).
constexpr std::array<float, 10> kStartEnergy = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f};
constexpr float kWarning = 0.3f; // the warning shows at or below this
constexpr float kDrain = 0.01f;  // energy per second of play
constexpr float kBattery = 0.1f; // one refill, not cut at the ceiling
constexpr const char* kBeep = "sound/timebomb_beep";
} // namespace

void playlife::start() {
  state().playlife.adbattery = false;
  // A "playernum" outside 0..9 sets nothing: the energy keeps what the last run left.
  const float jet = prefs().get(keys::playernum);
  for (std::size_t n = 0; n < kStartEnergy.size(); ++n) {
    if (jet == static_cast<float>(n)) {
      state().playlife.playlife = kStartEnergy[n];
      startlife = kStartEnergy[n];
    }
  }
}

void playlife::update() {
  float& energy = state().playlife.playlife;
  if (indicator) indicator.setActive(energy <= kWarning);
  self().setLocalScale({energy, 1, 1});
  if (!state().gameonn.gamerun) return;
  if (energy > 0) energy = energy - kDrain * deltaTime();
  if (state().playlife.adbattery) {
    state().playlife.adbattery = false;
    if (energy < startlife) energy = energy + kBattery;
  }
}

void fule_indicato::start() { self().addAudio(); }

void fule_indicato::sound() {
  self().setClip(kBeep);
  self().play();
}

} // namespace velora::run
