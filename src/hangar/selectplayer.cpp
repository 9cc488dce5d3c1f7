#include "hangar/selectplayer.h"

#include "hangar/jets.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::hangar {

namespace {
// Activates Ship[shown] and hides the other models; for the shown one the
// number is written to `key` and saved. The loop runs on the component's own
// counter, which is left at 10.
void show(const std::vector<ObjRef>& models, float& i, float shown, const char* key, PrefStore& store) {
  for (i = 0; i < kJets; i = i + 1) {
    const ObjRef model = ship(models, static_cast<int>(i));
    if (i == shown) {
      model.setActive(true);
      store.set(key, shown);
      store.save();
    } else {
      model.setActive(false);
    }
  }
}
} // namespace

void selectplayer1::start() { state().selectplayer1.playernummain = prefs().get(keys::playernum); }

void selectplayer1::update() { show(Ship, i, state().selectplayer1.playernummain, keys::jet, prefs()); }

void selectplayer::start() { state().selectplayer.playernum = prefs().get(keys::playernum); }

void selectplayer::update() { show(Ship, i, state().selectplayer.playernum, keys::playernum, prefs()); }

void _dummyselectplayer2::start() { i = static_cast<float>(random().range(0, kJets)); }

void _dummyselectplayer2::update() { ship(Ship, static_cast<int>(i)).setActive(true); }

} // namespace velora::hangar
