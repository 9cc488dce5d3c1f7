#pragma once
// The page's canvas and its WebGL 2 context. The canvas fills the page (the
// page's style sees to that, in portrait and landscape); resize() gives it as
// many pixels as it shows, at the device pixel ratio. A device whose graphics
// cannot keep up at that size draws fewer pixels, which the browser scales up:
// while most frames come slower than kSlowFrame the render scale steps down,
// to half at most, until the page's size changes. The safe area's insets are
// read with the size, from an element the page's style pads by them.
//
// The browser may take the WebGL context back (phones do, in the background)
// and give it back later without anything made in it: while it is lost
// nothing is drawn, and once it is back the renderer makes everything again.
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace velora::web {

class Page {
public:
  static constexpr const char* kCanvas = "#canvas";

  // False with `error` set when the browser offers no WebGL 2.
  bool open(std::string& error);
  // Matches the canvas's pixels to its size on the page; once a frame, with
  // the real time since the last one.
  void resize(float dt = 0.0f);
  glm::ivec2 drawable() const { return drawable_; } // pixels
  glm::vec2 cssSize() const { return css_; }        // the page's own units
  // The page's safe area (env(safe-area-inset-*): a notch, round corners, a
  // home bar), in the canvas's pixels.
  Insets safeArea() const { return safe_; }
  float renderScale() const { return scale_; }
  // Tells the page that a frame has been drawn (the first one is timed).
  void frameDrawn();
  // The context is lost: nothing can be drawn until it is back.
  bool contextLost() const { return lost_; }
  // True once after the context came back, for everything to be made again.
  bool takeRestored() { return std::exchange(restored_, false); }

  static constexpr float kSlowFrame = 1.0f / 55.0f;

private:
  void adapt(float dt);

  glm::ivec2 drawable_{1, 1};
  glm::vec2 css_{1.0f, 1.0f};
  Insets safe_;
  glm::vec2 safeFor_{0.0f}; // the size it was read at
  glm::ivec2 safePx_{0};
  double ratio_ = 1.0;
  float scale_ = 1.0f;
  int frames_ = 0, slow_ = 0; // in the current window, and how many were slow
  bool settling_ = true;      // the first window after a change does not count
  bool drawnOnce_ = false;
  bool lost_ = false, restored_ = false;
};

} // namespace velora::web
