/*
 * Fills the registry with the game's components as the holder is constructed.
 */
#include "client/game_scenes.h"

#include "components.h"

namespace velora::client {

GameScenes::GameScenes() { registerGameComponents(registry); }

} // namespace velora::client
