#pragma once
// The page's canvas and its WebGL 2 context. The canvas fills the page (the
// page's style sees to that, in portrait and landscape); resize() gives it as
// many pixels as it shows, at the device pixel ratio.
#include <string>

#include <glm/glm.hpp>

namespace velora::web {

class Page {
public:
  static constexpr const char* kCanvas = "#canvas";

  // False with `error` set when the browser offers no WebGL 2.
  bool open(std::string& error);
  // Matches the canvas's pixels to its size on the page; once a frame.
  void resize();
  glm::ivec2 drawable() const { return drawable_; } // pixels
  glm::vec2 cssSize() const { return css_; }        // the page's own units
  // Tells the page that a frame has been drawn (the first one is timed).
  void frameDrawn();

private:
  glm::ivec2 drawable_{1, 1};
  glm::vec2 css_{1.0f, 1.0f};
  bool drawnOnce_ = false;
};

} // namespace velora::web
