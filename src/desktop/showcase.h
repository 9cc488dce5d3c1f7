#pragma once
// A built-in scene of the desktop front-end, "showcase": the game's shapes,
// the ten jets, labels, transparency and animated clips. It is what `velora`
// shows while the game has no build order of its own.
#include "platform/scene.h"

namespace velora::desktop {

inline constexpr const char* kShowcaseScene = "showcase";
// The scene as a scene file has it.
Json showcaseScene();
void addShowcase(SceneLibrary& scenes);

} // namespace velora::desktop
