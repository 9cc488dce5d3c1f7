/*
 * Gives every player option one row in a constant table, so that naming, parsing, showing and
 * changing a value need no code per option. A row's kind says whether its value is reached through
 * the int member pointer, the bool member pointer or the action's slot in the keys array, and the
 * PlayerOption methods switch on that kind. The options themselves live in the PlayerOptions the
 * caller passes in. applyChanges copies values by writing them with text() and parsing them with
 * read(), so those two must keep agreeing.
 */
#include "platform/player_options.h"

#include <algorithm>
#include <cctype>

#include "platform/format.h"

namespace velora {

namespace {

// Names are upper case and matched exactly: isBindableKey("left") is false, while
// PlayerOption::read accepts "left" because it upper-cases the text first.
constexpr std::string_view kBindable[] = {
    "LEFT", "RIGHT", "UP", "DOWN", "SPACE", "ESCAPE", "TAB", "BACKSPACE", "A", "B", "C", "D", "E", "F", "G",
    "H",    "I",     "J",  "K",    "L",     "M",      "N",   "O",         "P", "Q", "R", "S", "T", "U", "V",
    "W",    "X",     "Y",  "Z",    "0",     "1",      "2",   "3",         "4", "5", "6", "7", "8", "9"};

using Kind = PlayerOption::Kind;

// A row fills in only what its kind uses and leaves the rest at null or KeyAction::Count. Kind and
// pointer must agree, since the methods go through the pointer without checking it.
constexpr PlayerOption kOptions[] = {
    {"music_volume", Kind::Percent, "a whole number from 0 to 100", "percent, 0 to 100",
     &PlayerOptions::musicVolume},
    {"effects_volume", Kind::Percent, "a whole number from 0 to 100", "percent, 0 to 100",
     &PlayerOptions::effectsVolume},
    {"fullscreen", Kind::Flag, "true or false", "true or false (F11 toggles)", nullptr,
     &PlayerOptions::fullscreen},
    {"frame_times", Kind::Flag, "true or false", "the frame-time overlay (F3)", nullptr,
     &PlayerOptions::frameTimes},
    {"reduce_motion", Kind::Flag, "true or false", "no camera shake, no spinning scenery", nullptr,
     &PlayerOptions::reduceMotion},
    {"key_left", Kind::Key, "a key: LEFT, RIGHT, UP, DOWN, SPACE, ESCAPE, TAB, BACKSPACE, A to Z or 0 to 9",
     "the key that steers left", nullptr, nullptr, KeyAction::SteerLeft},
    {"key_right", Kind::Key, "a key: LEFT, RIGHT, UP, DOWN, SPACE, ESCAPE, TAB, BACKSPACE, A to Z or 0 to 9",
     "the key that steers right", nullptr, nullptr, KeyAction::SteerRight},
    {"key_remote", Kind::Key, "a key: LEFT, RIGHT, UP, DOWN, SPACE, ESCAPE, TAB, BACKSPACE, A to Z or 0 to 9",
     "the key that is the remote button", nullptr, nullptr, KeyAction::Remote},
    {"key_escape", Kind::Key, "a key: LEFT, RIGHT, UP, DOWN, SPACE, ESCAPE, TAB, BACKSPACE, A to Z or 0 to 9",
     "the key that pauses and goes back", nullptr, nullptr, KeyAction::Escape},
};

std::string upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Only for real actions: Count would give 4, one past the last slot of keys.
std::size_t index(KeyAction a) { return static_cast<std::size_t>(a); }

} // namespace

std::span<const std::string_view> bindableKeys() { return kBindable; }

bool isBindableKey(std::string_view name) {
  return std::find(std::begin(kBindable), std::end(kBindable), name) != std::end(kBindable);
}

std::span<const PlayerOption> playerOptions() { return kOptions; }

const PlayerOption* findPlayerOption(std::string_view name) {
  for (const PlayerOption& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

const PlayerOption& optionOf(KeyAction action) {
  for (const PlayerOption& o : kOptions)
    if (o.kind == Kind::Key && o.action == action) return o;
  return kOptions[0]; // not reached: every action has its option
}

std::string PlayerOption::text(const PlayerOptions& o) const {
  switch (kind) {
  case Kind::Percent:
    return std::to_string(o.*percent);
  case Kind::Flag:
    return o.*flag ? "true" : "false";
  case Kind::Key:
    return o.keys[index(action)];
  }
  return "";
}

bool PlayerOption::read(std::string_view text, PlayerOptions& o) const {
  switch (kind) {
  case Kind::Percent: {
    long long v = 0;
    // A refused text returns before the assignment, so the option keeps the value it had.
    if (!parseWhole(text, 0, 100, v)) return false;
    o.*percent = static_cast<int>(v);
    return true;
  }
  case Kind::Flag: {
    const std::string v = upper(text);
    // The comma assigns the flag and then returns true, which means the text was understood, not
    // that the flag is on.
    if (v == "TRUE" || v == "YES" || v == "ON" || v == "1") return o.*flag = true, true;
    if (v == "FALSE" || v == "NO" || v == "OFF" || v == "0") return o.*flag = false, true;
    return false;
  }
  case Kind::Key: {
    const std::string key = upper(text);
    if (!isBindableKey(key)) return false;
    o.keys[index(action)] = key;
    return true;
  }
  }
  return false;
}

std::string PlayerOption::shown(const PlayerOptions& o) const {
  switch (kind) {
  case Kind::Percent:
    return std::to_string(o.*percent) + "%";
  case Kind::Flag:
    return o.*flag ? "ON" : "OFF";
  case Kind::Key:
    return o.keys[index(action)];
  }
  return "";
}

void PlayerOption::press(PlayerOptions& o, int step) const {
  // From 95 a step of 10 stops at 100, and from 5 a step of -10 stops at 0.
  if (kind == Kind::Percent) o.*percent = std::clamp(o.*percent + step, 0, 100);
  if (kind == Kind::Flag) o.*flag = !(o.*flag);
}

void bindKey(PlayerOptions& o, KeyAction action, const std::string& key) {
  const std::string before = o.keys[index(action)];
  for (std::string& k : o.keys)
    if (k == key) k = before;
  // Comes after the loop, which would otherwise find the new key here too and put the old one
  // back. With LEFT and RIGHT steering, giving RIGHT to SteerLeft first hands LEFT to SteerRight.
  o.keys[index(action)] = key;
}

void applyChanges(PlayerOptions& into, const PlayerOptions& before, const PlayerOptions& after) {
  // If music went from 100 to 80 between the two, `into` gets 80 even if it held 30, and its other
  // options stay as they are.
  for (const PlayerOption& o : kOptions)
    if (o.text(before) != o.text(after)) o.read(o.text(after), into);
}

} // namespace velora
