/*
 * Turns a TrueType font into one signed-distance atlas and lays strings out as textured quads from
 * it. findDefault() picks the font file, load() bakes the glyphs and their tables, and layout()
 * then only reads those tables. The default font is baked once per process behind a shared future:
 * preloadDefaultFont() starts the work and defaultFont() waits for it. A failure at any stage
 * travels as a message inside the baked result until defaultFont() hands it over.
 */
#include "render/text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string_view>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/text_metrics.h"

namespace velora::render {

std::string Font::findDefault() {
#ifdef __EMSCRIPTEN__
  // The page preloads the font at the place it has on Debian.
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#else
  // Fontconfig's best match for bold DejaVu Sans among the scalable TrueType
  // fonts (what stb_truetype reads), whatever the system calls its folders.
  FcConfig* config = FcInitLoadConfigAndFonts();
  // An empty path is the failure signal; startBaking() turns it into the error text.
  if (!config) return {};
  std::string path;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold:scalable=true"));
  FcConfigSubstitute(config, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  // The sorted list runs from the closest match outwards, so the first entry in TrueType format
  // wins. The strings read from a pattern belong to it, hence the copy into `path` before the set
  // is destroyed.
  if (FcFontSet* fonts = FcFontSort(config, want, FcFalse, nullptr, &result)) {
    for (int i = 0; i < fonts->nfont && path.empty(); ++i) {
      FcChar8 *file = nullptr, *format = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
          std::string(reinterpret_cast<const char*>(format)) == "TrueType")
        path = reinterpret_cast<const char*>(file);
    }
    FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(want);
  FcConfigDestroy(config);
  return path;
#endif
}

bool Font::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  // `info` keeps pointing into `ttf`, so the buffer has to outlive every stbtt call below.
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = path + ": not a TrueType font";
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(kPixelHeight));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  // `descent` is negative below the baseline, so subtracting it adds to the height.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  // Shelf-pack the glyphs' distance fields into a 512-wide atlas.
  width_ = 512;
  struct Baked {
    unsigned char* data;
    int w, h, xoff, yoff;
  };
  std::vector<Baked> baked(128, Baked{nullptr, 0, 0, 0, 0});
  // The field reads 128 on the outline and loses 128 / 6, about 21.3, per pixel outwards, so it
  // reaches 0 just at the padding's edge.
  const float onEdge = 128.0f, distScale = onEdge / kPadding;
  for (int c = 32; c < 127; ++c) {
    Baked& b = baked[static_cast<std::size_t>(c)];
    b.data = stbtt_GetCodepointSDF(&info, scale, c, kPadding, static_cast<unsigned char>(onEdge), distScale,
                                   &b.w, &b.h, &b.xoff, &b.yoff);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, c, &adv, &lsb);
    glyphs_[c].advance = static_cast<float>(adv) * scale;
    // Glyph index 0 means the font lacks the character. Space counts as present regardless, so
    // that layout() never swaps it for '?'.
    glyphs_[c].present = stbtt_FindGlyphIndex(&info, c) != 0 || c == ' ';
  }
  int x = 8, y = 0, shelf = 8; // the first 8x8 block is the solid block
  std::vector<glm::ivec2> at(128, glm::ivec2(0));
  for (int c = 32; c < 127; ++c) {
    const Baked& b = baked[static_cast<std::size_t>(c)];
    if (!b.data) continue;
    // A glyph that would cross the right edge opens a new shelf below the tallest one so far: at x
    // = 490 a width of 30 needs 521 of 512 texels, so it goes to x = 0. The extra texel keeps
    // neighbours apart when the texture is filtered.
    if (x + b.w + 1 > width_) {
      x = 0;
      y += shelf + 1;
      shelf = 0;
    }
    at[static_cast<std::size_t>(c)] = {x, y};
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  // Doubles up to the next power of two that holds the last shelf: 201 rows needed give 256.
  height_ = 1;
  while (height_ < y + shelf + 1) height_ *= 2;
  atlas_.assign(static_cast<std::size_t>(width_ * height_), 0);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) atlas_[static_cast<std::size_t>(j * width_ + i)] = 255;
  // The middle of the 8x8 block, so filtered reads there touch only texels of 255.
  solidUv_ = glm::vec2(4.0f / width_, 4.0f / height_);
  for (int c = 32; c < 127; ++c) {
    Baked& b = baked[static_cast<std::size_t>(c)];
    if (!b.data) continue;
    const glm::ivec2 p = at[static_cast<std::size_t>(c)];
    for (int j = 0; j < b.h; ++j)
      std::copy_n(b.data + j * b.w, b.w, atlas_.begin() + (p.y + j) * width_ + p.x);
    Glyph& g = glyphs_[c];
    g.offset = {static_cast<float>(b.xoff), static_cast<float>(b.yoff)};
    g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
    // Bitmap rows run downwards, so uvMin is the glyph's top-left corner; layout() swaps the y
    // values for its upward axis.
    g.uvMin = {static_cast<float>(p.x) / width_, static_cast<float>(p.y) / height_};
    g.uvMax = {static_cast<float>(p.x + b.w) / width_, static_cast<float>(p.y + b.h) / height_};
    stbtt_FreeSDF(b.data, nullptr);
  }
  return true;
}

namespace {
struct Baked {
  Font font;
  std::string error;
  bool ok = false;
};
// The browser build has no threads: there the font bakes on first use.
#ifdef __EMSCRIPTEN__
constexpr std::launch kBaking = std::launch::deferred;
#else
// Named explicitly because the default policy may defer the work to the first get(), which would
// undo the preload.
constexpr std::launch kBaking = std::launch::async;
#endif
// Shared, because a plain future gives its result only once while defaultFont() may be called
// repeatedly.
std::shared_future<std::shared_ptr<Baked>> startBaking() {
  return std::async(
             kBaking,
             [] {
               auto b = std::make_shared<Baked>();
               const std::string path = Font::findDefault();
               if (path.empty())
                 b->error =
                     "fontconfig finds no TrueType font for DejaVu Sans Bold (install fonts-dejavu-core)";
               else
                 b->ok = b->font.load(path, b->error);
               return b;
             })
      .share();
}
std::shared_future<std::shared_ptr<Baked>>& baking() {
  static std::shared_future<std::shared_ptr<Baked>> f;
  return f;
}
std::mutex bakingMutex;
} // namespace

void preloadDefaultFont() {
  // Checking and starting under one lock keeps two callers from baking twice.
  std::lock_guard lock(bakingMutex);
  if (!baking().valid()) baking() = startBaking();
}

// Blocks until the baking is done. The font pointer stays good after the return because the static
// future keeps its result alive; `error` is written only on failure.
const Font* defaultFont(std::string& error) {
  preloadDefaultFont();
  const std::shared_ptr<Baked>& b = baking().get();
  if (!b->ok) error = b->error;
  return b->ok ? &b->font : nullptr;
}

// Quads are appended to `out`, which is not cleared, while `size` is overwritten.
void Font::layout(const std::string& text, std::vector<GlyphQuad>& out, glm::vec2& size) const {
  // The pen moves by the built-in metrics, so that a label takes the room
  // that the headless runner measures, whichever font was found.
  size = text::measure(text);
  std::size_t begin = 0;
  // With `<=` an empty text or one ending in '\n' still gets its last, empty line; the step past
  // `end` then finishes the loop.
  for (float line = 0.0f; begin <= text.size(); line += 1.0f) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string_view words(text.data() + begin, end - begin);
    float pen = (size.x - text::measure(words).x) * 0.5f;
    for (char ch : words) {
      int c = static_cast<unsigned char>(text::drawn(ch));
      if (!glyphs_[c].present) c = '?';
      const Glyph& g = glyphs_[c];
      // Glyphs without a shape, such as space, add no quad but still move the pen.
      if (g.size.x > 0.0f) {
        // Pixels with y down from the baseline to line heights with y up; the
        // top of the first line is at y = 0.
        const float baseline = text::ascent() + line;
        // With a line height of 40, a glyph with offset.y -30 and height 30 has its bottom on the
        // baseline and its top 0.75 above it.
        const glm::vec2 min(pen + g.offset.x / lineHeight_,
                            -(baseline + (g.offset.y + g.size.y) / lineHeight_));
        const glm::vec2 max(pen + (g.offset.x + g.size.x) / lineHeight_,
                            -(baseline + g.offset.y / lineHeight_));
        out.push_back({min, max, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}});
      }
      pen += text::advance(ch);
    }
    begin = end + 1;
  }
}

} // namespace velora::render
