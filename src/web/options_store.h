#pragma once
// The player's options in the browser (the options screen's, and the player's
// keys): kept in the page's localStorage under "velora.options", a JSON object
// of each option's name and its value as desktop.ini writes it. A bad value
// is said on the console and that option keeps its default.
#include "platform/player_options.h"

namespace velora::web {

PlayerOptions loadPlayerOptions();
void keepPlayerOptions(const PlayerOptions& options);

} // namespace velora::web
