// Menus and navigation: the players' choices, the buttons that move between
// scenes or quit, and the overlay screens.
#include "components.h"
#include "menus/back.h"
#include "menus/keys.h"
#include "menus/loading.h"
#include "menus/newlevel.h"
#include "menus/pause.h"
#include "menus/play.h"
#include "menus/playmode.h"
#include "menus/playvr.h"
#include "menus/quit.h"
#include "menus/redirect.h"
#include "menus/reload.h"
#include "menus/screens.h"
#include "menus/selectremote.h"
#include "menus/sleep.h"
#include "menus/vrbutton.h"
#include "platform/registry.h"

namespace velora::menus {

// Registers the menu component types with `r`, grouped by role. A new menu component needs its own
// line here besides its header above.
void registerComponents(ComponentRegistry& r) {
  // Mode, control and headset choices.
  VELORA_REGISTER(r, playmode);
  VELORA_REGISTER(r, playvr);
  VELORA_REGISTER(r, selectremote);
  VELORA_REGISTER(r, selectremote1);
  VELORA_REGISTER(r, VRbutton);
  VELORA_REGISTER(r, controlscreen);
  // Navigation.
  VELORA_REGISTER(r, Play);
  // back1 and _tvback let the play mode change where a touch leads, while tv_back goes to its
  // `lev` in any mode.
  VELORA_REGISTER(r, back1);
  VELORA_REGISTER(r, _tvback);
  VELORA_REGISTER(r, tv_back);
  VELORA_REGISTER(r, tv_next);
  VELORA_REGISTER(r, escapeback);
  VELORA_REGISTER(r, newlevel);
  // Has no `lev`: it takes the scene after the current one, so reordering the build changes where
  // it leads.
  VELORA_REGISTER(r, nextlevel);
  VELORA_REGISTER(r, reload);
  VELORA_REGISTER(r, reload1);
  VELORA_REGISTER(r, redirect);
  VELORA_REGISTER(r, redirect1);
  VELORA_REGISTER(r, quit);
  VELORA_REGISTER(r, onlyquit);
  VELORA_REGISTER(r, quit2);
  VELORA_REGISTER(r, sleep);
  VELORA_REGISTER(r, loading);
  // Overlay screens.
  VELORA_REGISTER(r, pause);
  // pause and resume each hold their own reference to the overlay; both must name the same object
  // for resume to close what pause opened.
  VELORA_REGISTER(r, resume);
  VELORA_REGISTER(r, pausescreen);
  VELORA_REGISTER(r, gameover);
  VELORA_REGISTER(r, finishscreen);
}

} // namespace velora::menus
