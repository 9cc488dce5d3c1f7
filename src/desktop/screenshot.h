#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace velora::desktop {

// Writes RGBA rows (top row first) as a PNG; false with `error` set.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, glm::ivec2 size,
              std::string& error);

} // namespace velora::desktop
