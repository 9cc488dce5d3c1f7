#pragma once
// The SDL window and its OpenGL 3.3 core context. Without a display SDL's
// offscreen driver is used (EGL on Mesa) when the options allow it, so
// screenshots and tests need no X server.
#include <string>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

namespace velora::desktop {

struct WindowOptions {
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
  bool vsync = true;
  bool offscreen = true; // may draw offscreen when there is no display to show on
  std::string title = "Velora";
};

class Window {
public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with a message in `error`; SDL is shut down again then.
  bool open(const WindowOptions& options, std::string& error);
  // After a failed open(): only offscreen drawing would have worked.
  bool offscreenOnly() const { return offscreenOnly_; }
  void toggleFullscreen();
  void setFullscreen(bool on);
  bool fullscreen() const;
  void swap();
  // False when the driver refused vsync: the main loop then caps the rate.
  bool vsync() const { return vsync_; }

  glm::ivec2 size() const;     // SDL's window coordinates
  glm::ivec2 drawable() const; // pixels
  const char* driver() const { return SDL_GetCurrentVideoDriver(); }
  SDL_Window* handle() const { return window_; }

private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  bool sdlStarted_ = false;
  bool offscreenOnly_ = false;
};

} // namespace velora::desktop
