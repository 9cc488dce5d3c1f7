/*
 * Copies shared flags into animator parameters every frame, so whoever changes a flag needs no
 * reference to the animator.
 */
#include "menus/screens.h"

#include "state/fields.h"

namespace velora::menus {

void controlscreen::start() { state().controlscreen.crtscreen = false; }
void controlscreen::update() { animator.setBool("controlOn", state().controlscreen.crtscreen); }

// This flag is separate from the overlay object that `pause` activates: opening that overlay
// doesn't raise it.
void pausescreen::start() { state().pausescreen.pausescreen = false; }
void pausescreen::update() { animator1.setBool("pauseOn", state().pausescreen.pausescreen); }

void gameover::start() { state().gameover.gameoverscreen = false; }
void gameover::update() { animator.setBool("gameoverOn", state().gameover.gameoverscreen); }

void finishscreen::start() { state().finishscreen.finishscreen = false; }
void finishscreen::update() { animator.setBool("finishOn", state().finishscreen.finishscreen); }

} // namespace velora::menus
