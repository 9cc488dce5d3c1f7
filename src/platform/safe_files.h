#pragma once
// Writing the player's files without harm to what is there: directories the
// game creates are the user's alone (0700, as the XDG rules ask), and a file
// is replaced whole through a temporary file that no one else can have placed.
#include <filesystem>
#include <string>
#include <system_error>

namespace velora {

// Creates `dir` and every missing parent, each 0700; those that exist keep
// their modes.
std::error_code makePrivateDirectories(const std::filesystem::path& dir);

// The file a write to `path` must change: `path` with every symbolic link at
// its end followed (the target need not exist). Empty with `error` for a loop.
std::string resolveLinks(const std::string& path, std::string& error);

// What a file-system entry is, for messages: "a directory", "a named pipe"...
std::string entryKind(unsigned mode);

// Replaces the file at `path` (a link: its target) with `contents`: written to
// a temporary file created exclusively beside it, synced, then renamed over it,
// so a failure leaves the old file whole. The file keeps its mode; a new one
// is 0600. False with `error` naming the file.
bool replaceFile(const std::string& path, const std::string& contents, std::string& error);

} // namespace velora
