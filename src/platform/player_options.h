#pragma once
// The player's own options: what the options screen and the player's keys
// change, and the front-ends keep (desktop.ini, the browser's store). They
// change how the game sounds, looks and is played from a keyboard, never what
// happens in a run: with reduced motion the scenery stands still and the
// camera does not shake, but every draw of the random source is made as
// without it, so a run (and its recording) is the same.
//
// Each option has a name, the same in desktop.ini, in the browser's store,
// in scenario files (option:NAME) and on the options screen's buttons:
//   music_volume, effects_volume   percent, 0 to 100
//   fullscreen, frame_times, reduce_motion   true or false
//   key_left, key_right, key_remote, key_escape   a key (bindableKeys())
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace velora {

// What the player can bind a key to: steering left and right (the arrow
// keys), the remote button (Space) and Escape.
enum class KeyAction { SteerLeft, SteerRight, Remote, Escape, Count };
inline constexpr std::size_t kKeyActions = static_cast<std::size_t>(KeyAction::Count);

struct PlayerOptions {
  int musicVolume = 100;   // percent
  int effectsVolume = 100; // percent
  bool fullscreen = false;
  bool frameTimes = false; // the frame-time overlay
  bool reduceMotion = false;
  // The key of each action, by its name in bindableKeys().
  std::array<std::string, kKeyActions> keys{"LEFT", "RIGHT", "SPACE", "ESCAPE"};
  bool operator==(const PlayerOptions&) const = default;
};

// The keys a binding may name, in this order: the arrows, Space, Escape, Tab,
// Backspace, the letters and the digits.
std::span<const std::string_view> bindableKeys();
bool isBindableKey(std::string_view name);

struct PlayerOption {
  enum class Kind { Percent, Flag, Key };
  const char* name;
  Kind kind;
  const char* expected;                  // what a value must be, for messages
  const char* comment;                   // what it is, for a new settings file
  int PlayerOptions::*percent = nullptr; // the member it is, by its kind
  bool PlayerOptions::*flag = nullptr;
  KeyAction action = KeyAction::Count;

  // The value as text ("80", "true", "LEFT") and back; false for a text that
  // is not one of its values.
  std::string text(const PlayerOptions& o) const;
  bool read(std::string_view text, PlayerOptions& o) const;
  // Its value on the options screen ("80%", "ON", "LEFT").
  std::string shown(const PlayerOptions& o) const;
  // A press on its button: a percent moves by `step` within 0 to 100, a flag
  // turns over; a key does nothing here (the engine asks for one).
  void press(PlayerOptions& o, int step) const;
};

// Every option, in the order above; one by name (nullptr for none).
std::span<const PlayerOption> playerOptions();
const PlayerOption* findPlayerOption(std::string_view name);
const PlayerOption& optionOf(KeyAction action);

// `key` given to `action`; the action that had it before takes the key
// `action` had, so no key does two things.
void bindKey(PlayerOptions& o, KeyAction action, const std::string& key);
// `into` with every option that differs between `before` and `after` set as
// in `after`: what the player changed, and nothing else.
void applyChanges(PlayerOptions& into, const PlayerOptions& before, const PlayerOptions& after);

} // namespace velora
