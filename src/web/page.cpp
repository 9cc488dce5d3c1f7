#include "web/page.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace velora::web {

namespace {
// Phones with a pixel ratio of 3 or more would draw far more pixels than the
// eye needs at arm's length; past this the canvas is scaled up by the browser.
constexpr double kMaxPixelRatio = 2.5;
constexpr float kMinScale = 0.5f, kScaleStep = 0.85f;
constexpr int kWindow = 60;

// The insets of the page's safe area in CSS pixels, left, top, right, bottom:
// an element padded by them, made on first use (browsers without env() pad
// it by nothing).
EM_JS(void, readSafeArea, (float* out), {
  var probe = Module.veloraSafeArea;
  if (!probe) {
    probe = document.createElement("div");
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;" +
                          "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
                          "env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
    Module.veloraSafeArea = probe;
  }
  var s = getComputedStyle(probe);
  var px = [ s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom ];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(px[i]) || 0;
});
} // namespace

bool Page::open(std::string& error) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = false;
  a.depth = true;
  a.antialias = false;
  a.premultipliedAlpha = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &a);
  if (gl <= 0) {
    error = "this browser offers no WebGL 2";
    return false;
  }
  emscripten_webgl_make_context_current(gl);
  // Lost, the default is that it never comes back: taking the event (true)
  // asks the browser to give it back.
  emscripten_set_webglcontextlost_callback(kCanvas, this, true, [](int, const void*, void* self) -> EM_BOOL {
    static_cast<Page*>(self)->lost_ = true;
    return true;
  });
  emscripten_set_webglcontextrestored_callback(kCanvas, this, true,
                                               [](int, const void*, void* self) -> EM_BOOL {
                                                 auto* page = static_cast<Page*>(self);
                                                 page->lost_ = false;
                                                 page->restored_ = true;
                                                 return true;
                                               });
  resize();
  return true;
}

// Judged over windows of frames, so that one long frame (a garbage
// collection, the page coming back from the background) changes nothing.
void Page::adapt(float dt) {
  if (dt <= 0.0f) return;
  if (dt > kSlowFrame) ++slow_;
  if (++frames_ < kWindow) return;
  if (slow_ * 4 >= kWindow * 3 && !settling_) scale_ = std::max(kMinScale, scale_ * kScaleStep);
  settling_ = false;
  frames_ = slow_ = 0;
}

void Page::resize(float dt) {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const glm::vec2 css = glm::max(glm::vec2(static_cast<float>(w), static_cast<float>(h)), glm::vec2(1.0f));
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  if (css != css_ || ratio != ratio_) {
    css_ = css;
    ratio_ = ratio;
    scale_ = 1.0f;
    frames_ = slow_ = 0;
    settling_ = true;
  }
  adapt(dt);
  const double k = ratio * static_cast<double>(scale_);
  const glm::ivec2 px(std::max(1, static_cast<int>(std::lround(w * k))),
                      std::max(1, static_cast<int>(std::lround(h * k))));
  if (px != drawable_) {
    emscripten_set_canvas_element_size(kCanvas, px.x, px.y);
    drawable_ = px;
  }
  if (css != safeFor_ || px != safePx_) {
    // The insets change with the page's shape (a phone turned), not between.
    float inset[4] = {0, 0, 0, 0};
    readSafeArea(inset);
    const glm::vec2 perCss = glm::vec2(px) / css;
    safe_ = {inset[0] * perCss.x, inset[1] * perCss.y, inset[2] * perCss.x, inset[3] * perCss.y};
    safeFor_ = css;
    safePx_ = px;
  }
}

void Page::frameDrawn() {
  if (drawnOnce_) return;
  drawnOnce_ = true;
  EM_ASM({
    if (Module.veloraFirstFrame) Module.veloraFirstFrame();
  });
}

} // namespace velora::web
