/*
 * Brings up SDL video, then a window and its OpenGL context, switching to SDL's offscreen driver
 * when a step fails and the options allow it. What open() acquires is held in the members and
 * released by the destructor, also after a failed open. The other methods here pass window_ to
 * SDL, so they need a successful open() first.
 */
#include "desktop/window.h"

#include <iostream>

#include "render/gl.h"

namespace velora::desktop {

namespace {

// Call only while the video subsystem is up: before that SDL returns null, which std::string
// cannot take.
bool drawsOffscreen() { return std::string(SDL_GetCurrentVideoDriver()) == "offscreen"; }

bool initVideo(bool offscreen, bool& offscreenOnly, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    // SDL can settle on its offscreen driver by itself; that counts as success only if the caller
    // accepts offscreen drawing.
    if (offscreen || !drawsOffscreen()) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display to show a window on (SDL offers only its offscreen driver)";
    offscreenOnly = true;
    return false;
  }
  // Copied now because the second init attempt can overwrite SDL's error text.
  const std::string first = SDL_GetError();
  if (!offscreen) {
    error = "no display (" + first + ")";
    offscreenOnly = true;
    return false;
  }
  // No display: try the offscreen driver before giving up.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    std::cerr << "velora: no display (" << first << "); drawing offscreen\n";
    return true;
  }
  error = "cannot open a display (" + first + ") nor draw offscreen (" + SDL_GetError() + ")";
  return false;
}

SDL_Window* createWindow(const WindowOptions& o, SDL_GLContext& context, std::string& error) {
  // SDL reads these attributes while creating the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.size.x,
                                   o.size.y, flags);
  if (!w) {
    error = std::string("cannot create a window: ") + SDL_GetError();
    return nullptr;
  }
  context = SDL_GL_CreateContext(w);
  if (!context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    return nullptr;
  }
  return w;
}

} // namespace

bool Window::open(const WindowOptions& o, std::string& error) {
  offscreenOnly_ = false;
  if (!initVideo(o.offscreen, offscreenOnly_, error)) return false;
  sdlStarted_ = true;
  window_ = createWindow(o, context_, error);
  if (!window_ && !drawsOffscreen()) {
    // A display without usable OpenGL (a remote X server, say): draw offscreen.
    if (!o.offscreen) {
      offscreenOnly_ = true;
      return false;
    }
    std::cerr << "velora: " << error << "; drawing offscreen\n";
    // SDL picks its driver at init, so the subsystem has to go down before the hint can take
    // effect.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      error.clear();
      window_ = createWindow(o, context_, error);
    }
  }
  if (!window_) return false;
  // The swap interval applies to the current context, which SDL_GL_CreateContext has already made
  // current.
  vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  // epoxy reports major times 10 plus minor, so 21 fails here and is printed as "2.1".
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  return true;
}

Window::~Window() {
  // The context goes before its window, and both before the video subsystem they depend on.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::toggleFullscreen() { setFullscreen(!fullscreen()); }

void Window::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::size() const {
  glm::ivec2 s(1);
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawable() const {
  glm::ivec2 s(1);
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  // At least 1 in each direction, so callers can divide by either side.
  return glm::max(s, glm::ivec2(1));
}

} // namespace velora::desktop
