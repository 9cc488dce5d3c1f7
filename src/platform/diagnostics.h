#pragma once
// Diagnostics: what the engine and the core tell whoever runs the program (a
// scene that does not exist, a limit reached, a service that cannot start),
// one line each and never the game's own debug log. The host says where the
// lines go: velora-sim to standard error, a test into a list, the browser to
// its console. Without one they are dropped.
#include <functional>
#include <string>

namespace velora {

using Diagnostics = std::function<void(const std::string& line)>;

} // namespace velora
