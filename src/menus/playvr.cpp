#include "menus/playvr.h"

#include "platform/engine.h"
#include "state/fields.h"

namespace velora::menus {

namespace {
// The whole colour is replaced; the release leaves the scene and never restores it.
const Color kChosen{1, 1, 1, 0.5f};
} // namespace

void playvr::start() { state().playvr.vr = false; }

void playvr::onPress() {
  self().setClip(sound.name);
  self().play();
  state().rollonpress.joycontrol = num;
  self().setColor(kChosen);
  state().playvr.vr = true;
}

void playvr::onRelease() { engine().loadScene(lev); }

} // namespace velora::menus
