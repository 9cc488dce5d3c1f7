#pragma once
// A desktop game on SDL's offscreen driver with a scene of the test's own, and
// a probe component that counts what the engine delivers to it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "components.h"
#include "desktop/game.h"
#include "desktop/screenshot.h"
#include "platform/registry.h"

namespace velora::desktop::testing {

struct Counts {
  int presses = 0, releases = 0, pauses = 0;
};
inline Counts counts;

struct probe : Component {
  void onPress() override { ++counts.presses; }
  void onRelease() override { ++counts.releases; }
  void onAppPause() override { ++counts.pauses; }
};

// The pixel of a window of `size` (from the top-left) where an object's
// centre is drawn.
inline glm::ivec2 pixelOf(Engine& engine, const std::string& name, glm::ivec2 size) {
  const ObjectId cam = engine.mainCamera();
  const Vec3 local = glm::inverse(engine.world().rotation(cam)) *
                     (engine.find(name).position() - engine.world().position(cam));
  const glm::vec2 s(size);
  const float t = engine.world().get(cam)->camera->halfViewTangent(s.x / s.y);
  const float x = 0.5f * (1 + local.x / (local.z * t * s.x / s.y));
  const float y = 0.5f * (1 - local.y / (local.z * t));
  return {static_cast<int>(x * s.x), static_cast<int>(y * s.y)};
}

class DesktopTest : public ::testing::Test {
protected:
  static constexpr glm::ivec2 kSize{320, 240};
  ComponentRegistry registry;
  std::unique_ptr<SceneLibrary> scenes;
  Window window;
  std::unique_ptr<Game> game;
  bool autopilot = false; // the game's --autopilot

  // The window's size; a fixture may open another.
  virtual glm::ivec2 windowSize() const { return kSize; }

  void SetUp() override {
    counts = {};
    registry.add<probe>("probe");
    scenes = std::make_unique<SceneLibrary>(registry);
    WindowOptions wo;
    wo.size = windowSize();
    wo.vsync = false;
    std::string error;
    ASSERT_TRUE(window.open(wo, error)) << error;
  }
  // Starts the game in a scene made of these objects (a JSON array).
  void start(const std::string& objects) {
    scenes->addScene("test", Json::parse(R"({"objects": )" + objects + "}"), "test");
    launch("test");
  }
  // Starts the game in one of its own scenes, with the store holding `stored`.
  void startOwn(const std::string& scene, const std::map<std::string, float>& stored = {}) {
    registerGameComponents(registry);
    scenes->loadGameAssets(VELORA_ASSETS_DIR);
    launch(scene, stored);
  }
  void launch(const std::string& scene, const std::map<std::string, float>& stored = {}) {
    GameOptions go;
    go.memoryStore = true;
    go.audio = false;
    go.autopilot = autopilot;
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
    for (const auto& [key, value] : stored) game->engine().prefs().set(key, value);
    game->loadScene(scene);
    step();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game->step(1.0f / 60.0f);
  }
  // The last frame drawn; pixels counted from the top-left corner.
  std::vector<unsigned char> pixels() { return game->renderer().readPixels(window.drawable()); }
  glm::ivec3 pixel(const std::vector<unsigned char>& rgba, int x, int yFromTop) {
    const std::size_t i = static_cast<std::size_t>((yFromTop * window.drawable().x + x) * 4);
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Writes the frame next to the test binary, for a person to look at.
  void save(const std::string& name) {
    std::string error;
    writePng(std::string(VELORA_DESKTOP_TEST_OUT) + "/" + name + ".png", pixels(), window.drawable(), error);
  }
  void push(SDL_Event e) { SDL_PushEvent(&e); }
  // A key goes down or up (taken in the next step).
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    push(e);
  }
  // The window pixel (from the top-left) where an object's centre is drawn.
  glm::ivec2 onScreen(const std::string& name) { return pixelOf(game->engine(), name, window.drawable()); }
  void click(const std::string& name) {
    const glm::ivec2 at = onScreen(name);
    mouseButton(true, at);
    step();
    mouseButton(false, at);
    step();
  }
  // A controller button pressed or let go, then a frame.
  void pad(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    push(e);
    step();
  }
  void padPress(Uint8 button) {
    pad(button, true);
    pad(button, false);
  }
  // The key held for `frames` frames, then let go.
  void tap(SDL_Scancode code, int frames = 1) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    push(e);
    step(frames);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    push(e);
    step();
  }
  void mouseButton(bool down, glm::ivec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = at.x;
    e.button.y = at.y;
    push(e);
  }
};

} // namespace velora::desktop::testing
