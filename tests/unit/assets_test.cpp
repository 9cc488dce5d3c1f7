// Where the programs find the game's assets: the named places win and are
// never passed over, a build tree's program follows the file beside it, an
// installed one looks at ../share/velora from its bin directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets.h"

using namespace velora;
namespace fs = std::filesystem;

namespace {

class Assets : public ::testing::Test {
protected:
  fs::path root;
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("velora-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    for (const char* d : {"prefix/bin", "prefix/share/velora/scenes", "source/assets/scenes", "other/scenes",
                          "empty", "build"})
      fs::create_directories(root / d);
    for (const char* f : {"prefix/share/velora/scenes/build.json", "source/assets/scenes/build.json",
                          "other/scenes/build.json"})
      std::ofstream(root / f) << "[]";
    std::ofstream(root / "build" / kBuildAssetsFile) << (root / "source/assets").string() << "\n";
  }
  void TearDown() override { fs::remove_all(root); }
  std::string at(const char* p) const { return (root / p).string(); }
};

TEST_F(Assets, EachPlaceInItsOrder) {
  const std::string installed = at("prefix/bin/velora"), built = at("build/velora");
  const std::string other = at("other"), empty = at("empty");
  struct Case {
    std::string explicitDir;
    const char* environment;
    std::string program;
    std::string found; // "" for none
    std::string error; // a part of the message when none
  } cases[] = {
      {"", nullptr, installed, at("prefix/share/velora"), ""},
      {"", "", installed, at("prefix/share/velora"), ""}, // an empty variable is unset
      {"", nullptr, built, at("source/assets"), ""},
      {"", other.c_str(), installed, other, ""},
      {other, empty.c_str(), installed, other, ""},
      // A named place without assets is an error, never passed over.
      {empty, nullptr, installed, "", "no game assets in " + empty + " (--assets-dir)"},
      {"", empty.c_str(), built, "", "no game assets in " + empty + " (VELORA_ASSETS_DIR)"},
      // An installed program without its share/velora does not look into any source tree.
      {"", nullptr, at("empty/velora"), "",
       "no game assets in " + at("share/velora") + " (beside the program " + at("empty/velora") + ")"},
      {"", nullptr, "", "", "own path is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.explicitDir + " | " + (c.environment ? c.environment : "(unset)") + " | " + c.program);
    std::string found, error;
    try {
      found = findAssets(c.explicitDir, c.environment, c.program);
    } catch (const AssetsNotFound& e) {
      error = e.what();
    }
    EXPECT_EQ(found, c.found);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(Assets, ABuildTreeWhoseSourceIsGoneSaysSo) {
  fs::remove_all(root / "source");
  try {
    findAssets("", nullptr, at("build/velora"));
    ADD_FAILURE() << "found";
  } catch (const AssetsNotFound& e) {
    const std::string error = e.what();
    EXPECT_NE(error.find("no game assets in " + at("source/assets") + " (the build tree's assets, named in " +
                         at("build/velora-build-assets") + ")"),
              std::string::npos)
        << error;
  }
}

} // namespace
