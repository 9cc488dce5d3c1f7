#pragma once
// The game's settings: the AdMob application id, the four ad unit ids and the
// address the connectivity check pings. They come from a settings file of the
// player's (settingsFile()); every value has a default, so a missing file or
// line is no problem. The default ids are placeholders of the right form that
// belong to no AdMob account, and the default echo target is the loopback
// address, so nothing leaves the machine until a player sets real values.
//
// The file holds lines `name = value`; blank lines and lines starting with #
// are ignored. The names are those of GameSettings below.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"

namespace velora {

struct GameSettings {
  std::string appID = "ca-app-pub-0000000000000000~0000000000";
  std::string bannerID = "ca-app-pub-0000000000000000/0000000001";
  std::string interstitialID = "ca-app-pub-0000000000000000/0000000002";
  std::string videoID = "ca-app-pub-0000000000000000/0000000003";
  std::string nativeBannerID = "ca-app-pub-0000000000000000/0000000004";
  std::string echoAddress = "127.0.0.1";
  // False when an id in the file does not have its form: the ad network is
  // then never called, rather than called with a malformed id.
  bool adsOn = true;
  // False when the echo address is not a dotted-quad IPv4 address: no echo is
  // sent, and the connectivity check finds no connection.
  bool echoOn = true;
};

// The forms the ad network gives its ids: "ca-app-pub-", a 16-digit publisher
// number, then "~" and 10 digits (the application) or "/" and 10 digits (an ad
// unit). Each unit id must carry the application's publisher number.
bool isAppId(std::string_view id);
bool isAdUnitId(std::string_view id);
std::string_view publisherOf(std::string_view id);
// Four decimal numbers 0 to 255 joined by dots, without leading zeros.
bool isIpv4(std::string_view address);

// The player's config directory: $XDG_CONFIG_HOME/velora, or ~/.config/velora
// when XDG_CONFIG_HOME is unset or not absolute; empty without either.
std::filesystem::path configDir();
// Where the game keeps what it writes for itself (the debug log):
// $XDG_STATE_HOME/velora, or ~/.local/state/velora; empty without either.
std::filesystem::path stateDir();
// configDir()/settings.conf, or empty.
std::filesystem::path settingsFile();

// Reads the settings from `file`. A missing file gives the defaults. Each
// problem (an unreadable file, a line that is not `name = value`, an unknown
// name, a value of the wrong form, a unit id of another publisher than appID) is
// reported as one line naming the file, the line and the setting; a bad value
// keeps its default and turns the ads (or the echo) off. A UTF-8 byte order
// mark at the start is skipped.
GameSettings readSettings(const std::filesystem::path& file, const Diagnostics& report);

// The reports of one settings file, "FILE:LINE: PROBLEM": the first
// kMaxReports go on, the others are counted, and finish() says how many were
// left out, at the line of the first of them.
class LineReports {
public:
  static constexpr int kMaxReports = 20;
  LineReports(std::string file, Diagnostics report) : file_(std::move(file)), report_(std::move(report)) {}
  void operator()(std::size_t line, const std::string& problem);
  void finish();

private:
  std::string file_;
  Diagnostics report_;
  int shown_ = 0;
  std::size_t left_ = 0, firstLeft_ = 0, lastLeft_ = 0;
};

// The UTF-8 byte order mark some editors put at the start of a text file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace velora
