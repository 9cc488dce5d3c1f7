#pragma once
// Where the game's assets (scenes, resources, the demo run) are. An installed
// program finds them beside itself: from its bin directory at ../share/velora
// (the install layout's own relative path). A program in the build tree finds
// the source tree's assets through the file velora-build-assets that the
// build writes beside it; the install never copies that file, so an installed
// program never looks into a source tree. --assets-dir or VELORA_ASSETS_DIR
// name another place. A place without the game's build order
// (scenes/build.json) is an error naming it, never a reason to look on.
#include <stdexcept>
#include <string>

namespace velora {

inline constexpr const char* kBuildAssetsFile = "velora-build-assets";

// No assets where they were looked for: the message says where it looked, and
// how to name another place.
struct AssetsNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `explicitDir`: a command line's --assets-dir ("" when not given);
// `environment`: the value of VELORA_ASSETS_DIR (nullptr when unset);
// `program`: the running program's path ("" when unknown).
// The directory found; throws AssetsNotFound.
std::string findAssets(const std::string& explicitDir, const char* environment, const std::string& program);
// The same for this process: its VELORA_ASSETS_DIR and /proc/self/exe.
std::string findAssets(const std::string& explicitDir);
// This process's program ("" when unknown), and whether it runs from the build
// tree (velora-build-assets beside it) rather than an install.
std::string programPath();
bool inBuildTree();

} // namespace velora
