// The game's settings: the forms of the ad ids and the echo address, and the
// settings file with its reports naming the file, the line and the setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "platform/settings.h"

using namespace velora;

namespace {

// Puts each value to all three checks, so a row also proves that the forms exclude one another: an
// app id has "~" between 16 and 10 digits, a unit id has "/" there, and neither passes as the
// other. Most malformed rows differ from a good value in one detail, so a failure points at the
// rule that was loosened.
TEST(GameSettings, IdsAndAddressesAreCheckedAgainstTheirForms) {
  struct Case {
    const char* value;
    bool app, unit, ipv4;
  } cases[] = {
      {"ca-app-pub-3940256099942544~3347511713", true, false, false},
      {"ca-app-pub-3940256099942544/6300978111", false, true, false},
      {"ca-app-pub-0000000000000000/0000000000", false, true, false},
      {"ca-app-pub-394025609994254~3347511713", false, false, false},   // 15-digit publisher
      {"ca-app-pub-39402560999425441~3347511713", false, false, false}, // 17 digits
      {"ca-app-pub-3940256099942544~334751171", false, false, false},   // 9 digits
      {"ca-app-pub-3940256099942544~33475117130", false, false, false}, // 11 digits
      {"ca-app-pub-3940256099942544-3347511713", false, false, false},  // wrong separator
      {"ca-app-pub-394025609994254x~3347511713", false, false, false},
      {"ca-app-pub-3940256099942544/63009781 1", false, false, false},
      {"CA-APP-PUB-3940256099942544/6300978111", false, false, false},
      {"pub-3940256099942544/6300978111", false, false, false},
      {" ca-app-pub-3940256099942544/6300978111", false, false, false},
      {"", false, false, false},
      {"127.0.0.1", false, false, true},
      {"0.0.0.0", false, false, true},
      {"255.255.255.255", false, false, true},
      {"192.0.2.10", false, false, true},
      {"256.0.0.1", false, false, false},
      {"1.2.3", false, false, false},
      {"1.2.3.4.5", false, false, false},
      {"1..3.4", false, false, false},
      {"1.2.3.4.", false, false, false},
      {"01.2.3.4", false, false, false},
      {"1.2.3.-4", false, false, false},
      {"1.2.3.4 ", false, false, false},
      {"0x7f.0.0.1", false, false, false},
      {"localhost", false, false, false},
      {"::1", false, false, false},
      {"127.0.0.1; rm -rf /", false, false, false},
      {"1000.1.1.1", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isAppId(c.value), c.app) << c.value;
    EXPECT_EQ(isAdUnitId(c.value), c.unit) << c.value;
    EXPECT_EQ(isIpv4(c.value), c.ipv4) << c.value;
  }
  // The built-in values must pass the same checks as a player's. The unit ids must also share the
  // app id's publisher, since a mismatch turns the ads off.
  const GameSettings defaults;
  EXPECT_TRUE(isAppId(defaults.appID));
  for (const std::string* id :
       {&defaults.bannerID, &defaults.interstitialID, &defaults.videoID, &defaults.nativeBannerID}) {
    EXPECT_TRUE(isAdUnitId(*id)) << *id;
    EXPECT_EQ(publisherOf(*id), publisherOf(defaults.appID));
  }
  EXPECT_EQ(defaults.echoAddress, "127.0.0.1");
  EXPECT_TRUE(defaults.adsOn);
  EXPECT_TRUE(defaults.echoOn);
}

// Gives each test a directory of its own, with the test's name in it, so that tests of this
// fixture do not overwrite one another's settings.conf. The directory goes again with all its
// contents in TearDown.
struct SettingsFile : ::testing::Test {
  std::filesystem::path dir, file;
  std::vector<std::string> reports;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("velora-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    file = dir / "settings.conf";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  GameSettings read(const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before readSettings opens it. Opening also empties the file, so nothing of an earlier
    // text remains.
    std::ofstream(file) << text;
    // A test may call read several times; clearing here leaves only the reports of the latest
    // call.
    reports.clear();
    return readSettings(file, [this](const std::string& m) { reports.push_back(m); });
  }
};

// Eight lines, all good but laid out differently: a comment, spaces around a setting, none around
// "=", a blank line and a CRLF ending. Tests that append to it count on the next line being number
// 9, so adding or removing a line here shifts the ":9:" they expect.
const std::string kGood = "# the player's own ids\n"
                          "appID = ca-app-pub-1234567890123456~1111111111\n"
                          "  bannerID=ca-app-pub-1234567890123456/2222222222  \n"
                          "\n"
                          "interstitialID = ca-app-pub-1234567890123456/3333333333\r\n"
                          "videoID = ca-app-pub-1234567890123456/4444444444\n"
                          "nativeBannerID = ca-app-pub-1234567890123456/5555555555\n"
                          "echoAddress = 192.0.2.7\n";

TEST_F(SettingsFile, AGoodFileSetsEveryValue) {
  const GameSettings s = read(kGood);
  // The message is built only when the check fails, that is when reports has an element, so
  // front() is not reached on an empty vector.
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(s.appID, "ca-app-pub-1234567890123456~1111111111");
  EXPECT_EQ(s.bannerID, "ca-app-pub-1234567890123456/2222222222");
  EXPECT_EQ(s.interstitialID, "ca-app-pub-1234567890123456/3333333333");
  EXPECT_EQ(s.videoID, "ca-app-pub-1234567890123456/4444444444");
  EXPECT_EQ(s.nativeBannerID, "ca-app-pub-1234567890123456/5555555555");
  EXPECT_EQ(s.echoAddress, "192.0.2.7");
  EXPECT_TRUE(s.adsOn);
  EXPECT_TRUE(s.echoOn);
}

// Appends one bad line at a time to the good text and expects exactly one report. Most of these
// lines set a name that kGood has already set, so the repetition itself must not be reported. A
// bad id or publisher turns off the ads alone, a bad address the connectivity check alone, and an
// unknown name or a line without "=" neither.
TEST_F(SettingsFile, EachBadValueIsReportedByFileLineAndSettingAndTurnsItsServiceOff) {
  struct Case {
    std::string line;
    bool adsOn, echoOn;
    std::string report; // what the one report holds after the file's name
  } cases[] = {
      {"appID = ca-app-pub-1234567890123456/1111111111", false, true,
       ":9: appID: \"ca-app-pub-1234567890123456/"},
      {"bannerID = ca-app-pub-1234567890123456~2222222222", false, true, ":9: bannerID: "},
      {"interstitialID = ca-app-pub-123456789012345/3333333333", false, true, ":9: interstitialID: "},
      {"videoID =", false, true, ":9: videoID: \"\" is not of the form"},
      {"nativeBannerID = ca-app-pub-1234567890123456/55555", false, true, ":9: nativeBannerID: "},
      {"echoAddress = example.com", true, false, ":9: echoAddress: \"example.com\" is not of the form"},
      {"echoAddress = 10.0.0.256", true, false, ":9: echoAddress: "},
      {"videoID = ca-app-pub-9999999999999999/4444444444", false, true,
       ":9: videoID: \"ca-app-pub-9999999999999999/4444444444\" belongs to another publisher"},
      {"volume = 11", true, true, ":9: no setting named \"volume\""},
      {"just words", true, true, ":9: expected name = value, got \"just words\""},
  };
  for (const Case& c : cases) {
    const std::string text = kGood + c.line + "\n"; // line 9
    const GameSettings s = read(text);
    // Fatal, because the checks below index reports[0].
    ASSERT_EQ(reports.size(), 1u) << c.line;
    // rfind from position 0 can match only at the start, so 0 means the report begins with the
    // file's path.
    EXPECT_EQ(reports[0].rfind(file.string(), 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
    EXPECT_EQ(s.adsOn, c.adsOn) << c.line;
    EXPECT_EQ(s.echoOn, c.echoOn) << c.line;
    if (!c.adsOn) {
      EXPECT_NE(reports[0].find("the ads stay off"), std::string::npos) << reports[0];
    }
    if (!c.echoOn) {
      EXPECT_NE(reports[0].find("the connectivity check stays off"), std::string::npos) << reports[0];
      EXPECT_EQ(s.echoAddress, "192.0.2.7"); // a bad value is never kept
    }
  }
}

TEST_F(SettingsFile, DefaultUnitIdsOfAnotherPublisherAreReportedAtTheLineOfAppId) {
  const GameSettings s = read("# mine\nappID = ca-app-pub-9999999999999999~1111111111\n");
  EXPECT_FALSE(s.adsOn);
  ASSERT_EQ(reports.size(), 4u);
  for (const std::string& r : reports) {
    EXPECT_EQ(r.rfind(file.string() + ":2: ", 0), 0u) << r;
    EXPECT_NE(r.find("(the default) belongs to another publisher"), std::string::npos) << r;
  }
}

// Calls readSettings directly, since read() would create the file. Neither case turns a service
// off: the defaults stand whether the file is absent or unreadable, and only the report tells the
// two apart.
TEST_F(SettingsFile, AMissingFileGivesTheDefaultsAndAnUnreadableOneIsReported) {
  reports.clear();
  const auto report = [this](const std::string& m) { reports.push_back(m); };
  const GameSettings missing = readSettings(dir / "none.conf", report);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(missing.appID, GameSettings().appID);
  EXPECT_TRUE(missing.adsOn && missing.echoOn);
  // The directory itself serves as a path that exists but cannot be read as a file.
  const GameSettings directory = readSettings(dir, report);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(dir.string() + ": cannot be read"), std::string::npos);
  EXPECT_TRUE(directory.adsOn && directory.echoOn);
}

// Files that are not plain settings text: a named pipe (which a read would
// wait on for ever), a byte order mark before the first setting, and
// millions of bad lines, whose reports stop after a few and say how many
// were left out.
TEST_F(SettingsFile, AwkwardFilesAreReadWithoutAHangOrAFlood) {
  // Nobody opens the pipe for writing, so a plain blocking open for reading would hang the test
  // here instead of failing it.
  const std::filesystem::path fifo = dir / "fifo.conf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  reports.clear();
  const GameSettings piped = readSettings(fifo, [this](const std::string& m) { reports.push_back(m); });
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(fifo.string() + ": cannot be read (a named pipe, not a plain file)"),
            std::string::npos)
      << reports[0];
  EXPECT_TRUE(piped.adsOn);

  // The mark lands in front of the "#" of the first line. If it were not skipped, that line would
  // no longer start as a comment and would show up in reports.
  const GameSettings marked = read(std::string(kUtf8Bom) + kGood);
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(marked.appID, "ca-app-pub-1234567890123456~1111111111");

  constexpr std::size_t kLines = 5000000;
  std::string flood;
  flood.reserve(2 * kLines);
  for (std::size_t i = 0; i < kLines; ++i) flood += "x\n";
  read(flood);
  ASSERT_EQ(reports.size(), std::size_t(LineReports::kMaxReports) + 1);
  EXPECT_EQ(reports[LineReports::kMaxReports - 1].rfind(file.string() + ":20: expected name = value", 0), 0u);
  EXPECT_EQ(reports.back(),
            file.string() + ":21: 4999980 more problem(s), from here to line 5000000, not shown");
}

// The environment belongs to the whole process, so the test puts back what it changes.
TEST(SettingsPath, FollowsXdgConfigHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copies the values now, because setenv may invalidate the pointers getenv returned. Afterwards
  // the old pointers serve only to tell a variable that was unset from one that was empty.
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(settingsFile(), std::filesystem::path("/cfg/velora/settings.conf"));
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1); // not absolute: ignored, as the XDG rules say
  EXPECT_EQ(settingsFile(), std::filesystem::path("/home/player/.config/velora/settings.conf"));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settingsFile(), std::filesystem::path("/home/player/.config/velora/settings.conf"));
  // With both variables gone there is no base directory left, and the result is an empty path
  // rather than a relative one.
  unsetenv("HOME");
  EXPECT_TRUE(settingsFile().empty());
  // Both variables are unset at this point, so one that did not exist before needs no further
  // step.
  if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

} // namespace
