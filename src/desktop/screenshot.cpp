#include "desktop/screenshot.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace velora::desktop {

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, glm::ivec2 size,
              std::string& error) {
  std::vector<unsigned char> opaque(rgba);
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255; // the window has no alpha
  errno = 0;
  if (stbi_write_png(path.c_str(), size.x, size.y, 4, opaque.data(), size.x * 4)) return true;
  error =
      path + ": cannot be written" + (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
  return false;
}

} // namespace velora::desktop
