#include "desktop/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace velora::desktop {

namespace {

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, glm::ivec2 size,
              std::string& error) {
  std::vector<unsigned char> opaque(rgba);
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255; // the window has no alpha
  // Encoded in memory first: stb's own file writer checks no write.
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(append, &png, size.x, size.y, 4, opaque.data(), size.x * 4)) {
    error = path + ": cannot be written (the image does not encode)";
    return false;
  }
  auto fail = [&](int code) {
    error = path + ": cannot be written" + (code ? std::string(" (") + std::strerror(code) + ")" : "");
    return false;
  };
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(errno);
  // A full disk may show only when the buffer is flushed or the file closed.
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
  const int code = errno;
  if (std::fclose(f) != 0 || !written) return fail(written ? errno : code);
  return true;
}

} // namespace velora::desktop
