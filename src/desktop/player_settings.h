#pragma once
// The player's settings of the desktop game: the file desktop.ini in the
// player's config directory ($XDG_CONFIG_HOME/velora, else ~/.config/velora),
// one setting a line, comments after # or ;:
//
//   music_volume = 80        # percent, 0 to 100
//   effects_volume = 100     # percent, 0 to 100
//   fullscreen = false       # true or false (also yes/no, on/off, 1/0)
//   frame_times = false      # the frame-time overlay (F3)
//   reduce_motion = false    # no camera shake, no spinning scenery
//   key_left = LEFT          # the keys of the bindings (player_options.h)
//   key_right = RIGHT
//   key_remote = SPACE
//   key_escape = ESCAPE
//   window_size = 1280x720   # WIDTHxHEIGHT, 16 to 16384 each
//   board =                  # the daily board's address, http://HOST:PORT; none: nothing is sent
//   board_name =             # the name shown on the board (else the one kept with the key)
//
// A bad line is reported with the file and line and leaves its setting at the
// default; the game starts all the same. Writing changes only the lines of
// settings that changed and keeps every other line (comments, unknown
// settings, another program's lines) as it was.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/player_options.h"

namespace velora::desktop {

// The player's options (the options screen's), and the window's size.
struct PlayerSettings {
  PlayerOptions options;
  glm::ivec2 windowSize{1280, 720};
  std::string board;     // "" for none
  std::string boardName; // "" for the one kept with the player's key
  bool operator==(const PlayerSettings&) const = default;
};

// In the player's config directory (configDir()), beside the game's settings.
inline constexpr const char* kPlayerSettingsFile = "desktop.ini";

// Reads `text` as the contents of the file `name`; each problem is one line
// "name:LINE: ..." in `problems`.
PlayerSettings parsePlayerSettings(const std::string& text, const std::string& name,
                                   std::vector<std::string>& problems);
// Reads the file at `path`; a missing file gives the defaults without a problem.
PlayerSettings readPlayerSettings(const std::string& path, std::vector<std::string>& problems);

// `text` (a settings file) with the lines of the settings that differ from
// `before` set to their values in `after`, and settings it lacks added.
std::string updatePlayerSettings(const std::string& text, const PlayerSettings& before,
                                 const PlayerSettings& after);
// Updates the file at `path` so (creating its directory, 0700), through a
// temporary file renamed over it (replaceFile(): a link's target is updated,
// the file keeps its mode), so a failed write leaves the old file whole. False
// with `error`.
bool writePlayerSettings(const std::string& path, const PlayerSettings& before, const PlayerSettings& after,
                         std::string& error);

} // namespace velora::desktop
