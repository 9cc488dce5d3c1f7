// The debug log's file: made with its directory, appended to by each start,
// kept under its cap by moving the full file aside, refused when its place
// holds something else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/debug_log_file.h"

namespace velora::desktop {
namespace {

namespace fs = std::filesystem;

// These tests open a DebugLogFile on real paths under the test output directory, write through it,
// and then read the result back from disk. Each test starts from a removed directory, so no
// earlier run's log can satisfy a check. Contents and sizes are checked only after flush().
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Removes the directory without making it again, so open() has to create the missing parents
// itself.
fs::path freshDir(const std::string& name) {
  const fs::path dir = fs::path(VELORA_DESKTOP_TEST_OUT) / name;
  fs::remove_all(dir);
  return dir;
}

TEST(DebugLogFile, MadeWithItsDirectoryAndAppendedToByEachStart) {
  const fs::path dir = freshDir("log-append") / "state" / "velora";
  const std::string path = (dir / kDebugLogFile).string();
  // The log is destroyed at the end of each pass, so the second open() meets an existing file, as
  // a second start would.
  for (const char* line : {"first run", "second run"}) {
    DebugLogFile log;
    std::string error;
    ASSERT_TRUE(log.open(path, error)) << error;
    log.write(line);
    log.flush();
  }
  EXPECT_EQ((fs::status(dir).permissions() & fs::perms::all), fs::perms::owner_all);
  EXPECT_EQ((fs::status(path).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  const std::string text = slurp(path);
  // The test never writes "started"; open() must put that line ahead of the first write.
  EXPECT_NE(text.find("started\nfirst run\n"), std::string::npos) << text;
  EXPECT_NE(text.find("started\nsecond run\n"), std::string::npos) << text;
}

TEST(DebugLogFile, StaysUnderItsCapKeepingTheLatestLines) {
  const fs::path dir = freshDir("log-cap");
  const std::string path = (dir / kDebugLogFile).string();
  constexpr std::uintmax_t cap = 1000;
  DebugLogFile log;
  std::string error;
  ASSERT_TRUE(log.open(path, error, cap)) << error;
  // The 500 lines come to 4390 bytes with their newlines, so the 1000-byte cap is reached several
  // times.
  for (int i = 0; i < 500; ++i) log.write("line " + std::to_string(i));
  log.flush();
  EXPECT_LE(fs::file_size(path), cap);
  EXPECT_LE(fs::file_size(path + ".old"), cap);
  const std::string latest = slurp(path), before = slurp(path + ".old");
  EXPECT_NE(latest.find("line 499\n"), std::string::npos);
  // The older file ends where the newer one begins.
  const std::string last = before.substr(before.rfind("line ", before.size() - 2));
  const int n = std::stoi(last.substr(5));
  EXPECT_EQ(latest.rfind("line " + std::to_string(n + 1) + "\n", 0), 0u) << latest.substr(0, 40);
}

TEST(DebugLogFile, RefusesWhatIsNotAFileOrCannotBeMade) {
  const fs::path dir = freshDir("log-refused");
  fs::create_directories(dir / kDebugLogFile);
  DebugLogFile log;
  std::string error;
  EXPECT_FALSE(log.open((dir / kDebugLogFile).string(), error));
  EXPECT_NE(error.find("cannot be written (not a plain file)"), std::string::npos) << error;
  // /dev/null is a device, so no directory can be made beneath it.
  EXPECT_FALSE(log.open("/dev/null/velora/debug.log", error));
  EXPECT_NE(error.find("/dev/null/velora: cannot create the directory"), std::string::npos) << error;
}

} // namespace
} // namespace velora::desktop
