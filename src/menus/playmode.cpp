/*
 * Writes the shared play mode that targets.cpp reads to pick a scene.
 */
#include "menus/playmode.h"

#include "state/fields.h"

namespace velora::menus {

void playmode::start() { state().playmode.playmode = 0; }

void playmode::onPress() { state().playmode.playmode = mode; }

} // namespace velora::menus
