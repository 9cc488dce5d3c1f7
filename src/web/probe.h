#pragma once
// What the browser tests ask the running game, as one line of JSON: the scene,
// the frame count, the time scale, the input the engine sees, whether the
// WebGL context is lost and whether a full-screen ad covers the game (both
// stop the frames), and one thing more by `what`:
//   "field:CLASS.FIELD"   a class-level field
//   "component:TYPE"      the first object that carries a component of TYPE
//   NAME                  the first live object of that name
// An object shows whether it is live and active, its position and Euler
// angles, and where its position is on the page (from the top-left corner).
#include <string>

#include "web/page.h"

namespace velora {
class Engine;
}

namespace velora::web {

std::string probe(Engine& engine, const Page& page, bool adCovers, const std::string& what);

} // namespace velora::web
