/*
 * Repeats one engine setting every frame and holds no state.
 */
#include "menus/sleep.h"

#include "platform/engine.h"

namespace velora::menus {

void sleep::update() { engine().setSleepNever(true); }

} // namespace velora::menus
