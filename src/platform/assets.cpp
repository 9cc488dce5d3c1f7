/*
 * Settles on one directory for the game's assets. The explicit directory comes first, then the
 * environment's, then the one named by the marker file beside the program, then the install
 * layout's. The first of these that is given decides alone: at() returns it or throws.
 */
#include "platform/assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velora {

namespace fs = std::filesystem;

namespace {

// With the error_code overload, a missing or unreadable path counts as no assets instead of
// throwing a filesystem error.
bool holdsAssets(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}

// `dir` when it holds the assets, else AssetsNotFound naming it and `how` it
// was chosen; `hint`: how to name another place.
std::string at(const fs::path& dir, const std::string& how, bool hint) {
  if (holdsAssets(dir)) return dir.lexically_normal().string();
  throw AssetsNotFound("no game assets in " + dir.lexically_normal().string() + " (" + how +
                       "): scenes/build.json is not there" +
                       (hint ? "; name the assets with --assets-dir DIR or VELORA_ASSETS_DIR" : ""));
}

} // namespace

std::string findAssets(const std::string& explicitDir, const char* environment, const std::string& program) {
  if (!explicitDir.empty()) return at(explicitDir, "--assets-dir", false);
  // A variable set to an empty string counts as unset.
  if (environment && *environment) return at(environment, "VELORA_ASSETS_DIR", false);
  if (program.empty())
    throw AssetsNotFound("no game assets: the program's own path is unknown (/proc/self/exe), so the assets "
                         "beside it cannot be found; name them with --assets-dir DIR or VELORA_ASSETS_DIR");
  const fs::path bin = fs::path(program).parent_path();
  const fs::path marker = bin / kBuildAssetsFile;
  // Once the marker opens, its first line decides. A stale directory there throws and does not
  // fall through to the install path.
  if (std::ifstream in(marker); in) {
    std::string dir;
    std::getline(in, dir);
    return at(dir, "the build tree's assets, named in " + marker.string(), true);
  }
  return at(bin / VELORA_DATA_FROM_BIN, "beside the program " + program, true);
}

std::string programPath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

// An unknown program path gives false, as for an installed program.
bool inBuildTree() {
  const std::string program = programPath();
  std::error_code ec;
  return !program.empty() && fs::exists(fs::path(program).parent_path() / kBuildAssetsFile, ec);
}

std::string findAssets(const std::string& explicitDir) {
  return findAssets(explicitDir, std::getenv("VELORA_ASSETS_DIR"), programPath());
}

} // namespace velora
