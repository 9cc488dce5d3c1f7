// The player's settings file: what each value reads as, what a bad line says
// (file and line) and that it keeps the default, and that the game's writes
// change only the lines of what changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "desktop/player_settings.h"
#include "platform/settings.h"

namespace velora::desktop {
namespace {

namespace fs = std::filesystem;

// Each row is the whole text of a settings file, parsed under the name f.ini. The result is
// compared as a complete PlayerSettings, so a line that also disturbs some other field fails the
// row.
TEST(PlayerSettings, ValuesGoodAndBad) {
  const PlayerSettings d;
  struct Case {
    const char* text;
    PlayerSettings want;
    // A part of the message is enough, so a row may leave out the file name or the tail. A row
    // that names a problem expects exactly one.
    const char* problem; // "" for none
  } cases[] = {
      {"", d, ""},
      {"# only a comment\n\n   ; another\n[desktop]\n", d, ""},
      {"music_volume = 0",
       [] {
         // Starting from the defaults, the lambda changes just the field the line sets. Zero is
         // the lowest volume allowed and must not be taken for a missing value, which would give
         // 100.
         PlayerSettings s;
         s.options.musicVolume = 0;
         return s;
       }(),
       ""},
      {"  MUSIC_VOLUME=100  # loud\r\n", d, ""},
      {"effects_volume = 35 ; quiet",
       [] {
         PlayerSettings s;
         s.options.effectsVolume = 35;
         return s;
       }(),
       ""},
      {"fullscreen = yes",
       [] {
         PlayerSettings s;
         s.options.fullscreen = true;
         return s;
       }(),
       ""},
      {"fullscreen = On\nframe_times = 1",
       [] {
         // Case does not matter in the value, and 1 counts as true just as yes does.
         PlayerSettings s;
         s.options.fullscreen = s.options.frameTimes = true;
         return s;
       }(),
       ""},
      {"board = http://127.0.0.1:8080/velora\nboard_name = Ace Pilot-2",
       [] {
         PlayerSettings s;
         s.board = "http://127.0.0.1:8080/velora";
         s.boardName = "Ace Pilot-2";
         return s;
       }(),
       ""},
      {"board =   # none", d, ""},
      {"board = ftp://example.org", d, "f.ini:1: board: expected an address http://HOST:PORT, or nothing"},
      {"board = http://", d, "board: expected an address http://HOST:PORT"},
      {"board_name = Ace  Pilot", d, "f.ini:1: board_name: expected 1 to 20 letters, digits, spaces"},
      {"board_name = <script>", d, "board_name: expected 1 to 20 letters"},
      {"window_size = 800X600",
       [] {
         // A capital X parts width from height as well as a small one.
         PlayerSettings s;
         s.windowSize = {800, 600};
         return s;
       }(),
       ""},
      {"music_volume = 20\nmusic_volume = 30",
       [] {
         // When a setting is repeated, the later line wins without a problem being reported.
         PlayerSettings s;
         s.options.musicVolume = 30;
         return s;
       }(),
       ""},
      {"reduce_motion = yes\nkey_left = j\nkey_escape = Backspace",
       [] {
         // The keys stand in the order left, right, remote, escape. Here the first and last are
         // rebound and their names raised to capitals, while RIGHT and SPACE stay as the defaults
         // have them.
         PlayerSettings s;
         s.options.reduceMotion = true;
         s.options.keys = {"J", "RIGHT", "SPACE", "BACKSPACE"};
         return s;
       }(),
       ""},
      {"key_remote = F1", d,
       "f.ini:1: key_remote: expected a key: LEFT, RIGHT, UP, DOWN, SPACE, ESCAPE, TAB, "
       "BACKSPACE, A to Z or 0 to 9, not \"F1\"; keeping SPACE"},
      {"music_volume = 101", d,
       "f.ini:1: music_volume: expected a whole number from 0 to 100, not \"101\"; keeping 100"},
      {"music_volume = -5", d, "f.ini:1: music_volume: expected a whole number from 0 to 100, not \"-5\""},
      {"effects_volume = 50.5", d, "effects_volume: expected a whole number from 0 to 100, not \"50.5\""},
      {"effects_volume =", d, "f.ini:1: effects_volume: expected a whole number from 0 to 100, not \"\""},
      {"music_volume = 99999999999999999999", d, "music_volume: expected a whole number"},
      {"\n\nfullscreen = maybe", d,
       "f.ini:3: fullscreen: expected true or false, not \"maybe\"; keeping false"},
      {"window_size = 1280", d, "f.ini:1: window_size: expected WIDTHxHEIGHT, each 16 to 16384"},
      {"window_size = 8x8", d, "not \"8x8\"; keeping 1280x720"},
      {"window_size = 640x480x2", d, "window_size: expected WIDTHxHEIGHT"},
      {"volume = 3", d,
       "f.ini:1: unknown setting \"volume\" (the settings are music_volume, effects_volume,"},
      {"music_volume 80", d, "f.ini:1: expected SETTING = VALUE, not \"music_volume 80\""},
      {"= 80", d, "f.ini:1: expected SETTING = VALUE"},
      // A bad line keeps what came before it.
      {"effects_volume = 40\neffects_volume = lots",
       [] {
         // The fallback is the value in force when the bad line is met, 40 from line one, and not
         // the default 100.
         PlayerSettings s;
         s.options.effectsVolume = 40;
         return s;
       }(),
       "f.ini:2: effects_volume: expected a whole number from 0 to 100, not \"lots\"; keeping 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    EXPECT_EQ(parsePlayerSettings(c.text, "f.ini", problems), c.want);
    if (*c.problem) {
      // This has to be an ASSERT: with no problem reported, the next line would index an empty
      // vector.
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    } else {
      // The streamed front() is evaluated only when the expectation fails, so it never runs on an
      // empty list.
      EXPECT_TRUE(problems.empty()) << problems.front();
    }
  }
}

// The update is given the old text and two settings, and rewrites only where the two differ. Here
// those are the music volume, which has a line, and the window size, which has none and is added
// at the end.
TEST(PlayerSettings, UpdatesChangeOnlyTheLinesOfWhatChanged) {
  const std::string mine = "# mine\n"
                           "music_volume = 80   # evenings\n"
                           "fullscreen = maybe\n"
                           "ad_unit = something-else\n";
  std::vector<std::string> problems;
  // The text holds two bad lines on purpose. Fullscreen stays false both before and after, so its
  // unreadable line counts as unchanged and is kept word for word.
  const PlayerSettings before = parsePlayerSettings(mine, "f", problems);
  PlayerSettings after = before;
  after.options.musicVolume = 60;
  after.windowSize = {1024, 600};
  const std::string updated = updatePlayerSettings(mine, before, after);
  // The value goes from 80 to 60 and the comment after it survives, set off by two spaces where
  // the player had three.
  EXPECT_EQ(updated, "# mine\n"
                     "music_volume = 60  # evenings\n"
                     "fullscreen = maybe\n"
                     "ad_unit = something-else\n"
                     "window_size = 1024x600\n");
  problems.clear();
  // The problems are not checked here, since the two bad lines are still in the text and are
  // reported again.
  EXPECT_EQ(parsePlayerSettings(updated, "f", problems), after);
  // Each line keeps its line break; lines added end as the first line does.
  const std::string crlf = "# mine\r\nMusic_Volume = 80 ; evenings\r\nstray = 1\r\r\nlast = no newline";
  // The player's spelling Music_Volume and the odd double carriage return stay. The last line had
  // no line break, so it gets one before the new setting is added, or the two would run together.
  EXPECT_EQ(updatePlayerSettings(crlf, before, after),
            "# mine\r\nMusic_Volume = 60  ; evenings\r\nstray = 1\r\r\nlast = no newline\r\n"
            "window_size = 1024x600\r\n");
  // With nothing changed the text comes back byte for byte, still without a final line break.
  EXPECT_EQ(updatePlayerSettings(crlf, before, before), crlf);
  // A new file holds every setting, each with what it takes.
  const std::string fresh = updatePlayerSettings("", PlayerSettings{}, after);
  EXPECT_NE(fresh.find("music_volume = 60  # percent, 0 to 100\n"), std::string::npos) << fresh;
  // This setting is at its default and did not change, yet an empty text gets a line for it too.
  EXPECT_NE(fresh.find("effects_volume = 100"), std::string::npos) << fresh;
  problems.clear();
  EXPECT_EQ(parsePlayerSettings(fresh, "f", problems), after);
  EXPECT_TRUE(problems.empty());
}

TEST(PlayerSettings, WritingCreatesTheDirectoryAndNeverLosesTheFile) {
  // Two levels are used, both absent after the removal below, so the write has to create the
  // parent as well.
  const fs::path dir = fs::temp_directory_path() / "velora-player-settings" / "velora";
  fs::remove_all(dir.parent_path());
  const std::string file = (dir / kPlayerSettingsFile).string();
  std::vector<std::string> problems;
  EXPECT_EQ(readPlayerSettings(file, problems), PlayerSettings{}); // no file: the defaults
  EXPECT_TRUE(problems.empty());

  PlayerSettings s;
  s.options.effectsVolume = 70;
  s.options.fullscreen = true;
  std::string error;
  ASSERT_TRUE(writePlayerSettings(file, PlayerSettings{}, s, error)) << error;
  EXPECT_EQ(readPlayerSettings(file, problems), s);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temporary left

  // A directory that cannot be written: the old file stays whole.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  // The permissions just set allow listing and reading but no new entries. If the probe can be
  // created all the same, the checks below would prove nothing and are skipped.
  const bool enforced = !std::ofstream(dir / "probe"); // root writes anyway
  if (enforced) {
    PlayerSettings t = s;
    t.options.effectsVolume = 10;
    EXPECT_FALSE(writePlayerSettings(file, s, t, error));
    EXPECT_NE(error.find("is left as it is"), std::string::npos) << error;
    // The effects volume still reads 70, not the 10 of the failed write.
    EXPECT_EQ(readPlayerSettings(file, problems), s);
  }
  // Write permission has to come back first, or the removals and the new directory below would
  // fail.
  fs::permissions(dir, fs::perms::owner_all);

  // Something that is not a file where the settings should be.
  fs::remove(file);
  // A directory now stands at the file's own path. Unlike a missing file, which quietly gives the
  // defaults, this is reported as a problem.
  fs::create_directories(file);
  problems.clear();
  EXPECT_EQ(readPlayerSettings(file, problems), PlayerSettings{});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(file + ": cannot be read"), std::string::npos) << problems[0];
  EXPECT_FALSE(writePlayerSettings(file, PlayerSettings{}, s, error));
  fs::remove_all(dir.parent_path());
}

// The file as players keep it: a link into a dotfiles folder, private
// (0600), beside a link someone planted at a name a rewrite might take; and
// not a file at all (a named pipe), or a file that starts with a byte order
// mark.
TEST(PlayerSettings, TheRewriteGoesThroughALinkKeepsTheModeAndTouchesNothingElse) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folders.
  const fs::path dir = fs::temp_directory_path() / ("velora-player-links-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "dotfiles");
  fs::create_directories(dir / "config");
  const fs::path real = dir / "dotfiles" / "desktop.ini", link = dir / "config" / kPlayerSettingsFile;
  // The unnamed stream closes at the end of the statement, so the text is on disk before the mode
  // is set and the file is read.
  std::ofstream(real) << "# mine\nmusic_volume = 80\n";
  ::chmod(real.c_str(), 0600);
  fs::create_symlink(real, link);
  // The names the rewrite used to take for its temporary file, each a link
  // to a file that must stay as it is.
  const fs::path victim = dir / "victim";
  std::ofstream(victim) << "not yours";
  // Five names are taken, from two below this process's id to two above: for id 100, those ending
  // in 98 to 102.
  for (int pid = ::getpid() - 2; pid <= ::getpid() + 2; ++pid)
    fs::create_symlink(victim, link.string() + ".new-" + std::to_string(pid));

  PlayerSettings before, after;
  // This matches the 80 in the file, so the music volume is the only difference to be written.
  before.options.musicVolume = 80;
  after.options.musicVolume = 30;
  std::string error;
  ASSERT_TRUE(writePlayerSettings(link.string(), before, after, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
  std::vector<std::string> problems;
  // Reading by the real path, not the link, shows that the change reached the linked file itself.
  EXPECT_EQ(readPlayerSettings(real.string(), problems).options.musicVolume, 30)
      << "the real file was not updated";
  struct stat st {};
  ::stat(real.c_str(), &st);
  // The mask drops the file type bits and leaves the permissions, which must still be the owner's
  // alone after the rewrite.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::stringstream kept;
  kept << std::ifstream(victim).rdbuf();
  EXPECT_EQ(kept.str(), "not yours");
  // Only the real file's folder is counted, as the other one holds the planted links.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1)
      << "a temporary file was left";

  const fs::path fifo = dir / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  problems.clear();
  // A plain blocking open of a pipe with no writer would wait forever, so the test reaching the
  // next line is itself part of the check.
  EXPECT_EQ(readPlayerSettings(fifo.string(), problems), PlayerSettings{});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("a named pipe"), std::string::npos) << problems[0];
  EXPECT_FALSE(writePlayerSettings(fifo.string(), before, after, error));

  problems.clear();
  // Were the mark taken as part of the first name, music_volume would be an unknown setting and
  // the volume would stay at 100.
  EXPECT_EQ(parsePlayerSettings(std::string(kUtf8Bom) + "music_volume = 40\n", "x.ini", problems)
                .options.musicVolume,
            40);
  EXPECT_TRUE(problems.empty());
  fs::remove_all(dir);
}

} // namespace
} // namespace velora::desktop
