#pragma once
// Reading a whole file, with the system's reason when it cannot be read.
#include <string>

namespace velora {

// Reads the whole plain file at `path` into `text`; false with `why`, the
// system's reason ("No such file or directory", "Permission denied", "Is a
// directory", an error while reading).
bool readTextFile(const std::string& path, std::string& text, std::string& why);

} // namespace velora
