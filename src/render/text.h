#pragma once
// Text labels: DejaVu Sans Bold baked at start-up into a signed-distance atlas
// with stb_truetype, so one texture serves every size, with an outline for free.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace velora::render {

struct GlyphQuad {
  glm::vec2 min, max;     // in line heights, baseline of the first line at y = 0
  glm::vec2 uvMin, uvMax; // in the atlas
};

class Font {
public:
  // Loads a TrueType file and bakes printable ASCII; false with `error` set.
  bool load(const std::string& path, std::string& error);
  // The bold DejaVu Sans of fonts-dejavu-core as fontconfig finds it (or the
  // nearest TrueType font it has), or "" when it has none.
  static std::string findDefault();

  // Lays out text (lines split at '\n', each centred on the widest); sizes in
  // line heights, the pen moved by the built-in metrics (platform/text_metrics.h).
  // Characters the font lacks show as '?'.
  void layout(const std::string& text, std::vector<GlyphQuad>& out, glm::vec2& size) const;
  // The font's own advance of a printable character and its ascent, in line
  // heights: the built-in metrics are DejaVu Sans Bold's.
  float ownAdvance(char c) const {
    return glyphs_[static_cast<unsigned char>(c) & 127].advance / lineHeight_;
  }
  float ownAscent() const { return ascent_ / lineHeight_; }

  int atlasWidth() const { return width_; }
  int atlasHeight() const { return height_; }
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  // A texel block that reads as fully inside a glyph: solid rectangles use it.
  glm::vec2 solidUv() const { return solidUv_; }
  // The distance-field spread, in atlas texels, for the shader's outline.
  float spread() const { return static_cast<float>(kPadding); }
  float pixelHeight() const { return static_cast<float>(kPixelHeight); }

private:
  static constexpr int kPixelHeight = 40;
  static constexpr int kPadding = 6;
  struct Glyph {
    bool present = false;
    glm::vec2 offset{0.0f}, size{0.0f}; // pixels, y down from the baseline
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    float advance = 0.0f; // pixels
  };
  Glyph glyphs_[128];
  float ascent_ = 0, lineHeight_ = 1;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> atlas_;
  glm::vec2 solidUv_{0.0f};
};

// The game's font, baked once per process. preloadDefaultFont() starts the
// baking on another thread (early, while the window opens); defaultFont()
// waits for it, and gives nullptr with `error` set when there is no font.
void preloadDefaultFont();
const Font* defaultFont(std::string& error);

} // namespace velora::render
