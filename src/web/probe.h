#pragma once
// What the browser tests ask the running game, as one line of JSON: the scene,
// the frame count, the time scale, the input the engine sees, whether the
// WebGL context is lost and whether a full-screen ad covers the game (both
// stop the frames), and one thing more by `what`:
//   "field:CLASS.FIELD"   a class-level field
//   "set:CLASS.FIELD=V"   the same, set to V first (a test's way to a state)
//   "layout"              every button and label shown (platform/on_screen.h),
//                         and the safe area, in the page's units from its top left
//   "component:TYPE"      the first object that carries a component of TYPE
//   NAME                  the first live object of that name
// An object shows whether it is live and active, its position and Euler
// angles, where its position is on the page (from the top-left corner), and
// its label's text.
#include <string>

#include "web/page.h"

namespace velora {
class Engine;
}

namespace velora::web {

std::string probe(Engine& engine, const Page& page, bool adCovers, const std::string& what);

} // namespace velora::web
