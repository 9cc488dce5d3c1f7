#pragma once
// Reading a whole file, with the system's reason when it cannot be read.
#include <string>

namespace velora {

// Reads the whole plain file at `path` into `text`, never waiting on what is
// not one (a named pipe, a device); false with `why`, the system's reason
// ("No such file or directory", "Permission denied", "Is a directory", an
// error while reading) or what stands there ("a named pipe, not a plain
// file"). `missing`, when given, tells a file that is not there.
bool readTextFile(const std::string& path, std::string& text, std::string& why, bool* missing = nullptr);

} // namespace velora
