#pragma once
// A desktop game on SDL's offscreen driver with a scene of the test's own, and
// a probe component that counts what the engine delivers to it.
#include <gtest/gtest.h>

#include <string>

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

class DesktopTest : public ::testing::Test {
protected:
  static constexpr glm::ivec2 kSize{320, 240};
  ComponentRegistry registry;
  std::unique_ptr<SceneLibrary> scenes;
  Window window;
  std::unique_ptr<Game> game;

  void SetUp() override {
    counts = {};
    registry.add<probe>("probe");
    scenes = std::make_unique<SceneLibrary>(registry);
    WindowOptions wo;
    wo.size = kSize;
    wo.vsync = false;
    std::string error;
    ASSERT_TRUE(window.open(wo, error)) << error;
  }
  // Starts the game in a scene made of these objects (a JSON array).
  void start(const std::string& objects) {
    scenes->addScene("test", Json::parse(R"({"objects": )" + objects + "}"), "test");
    GameOptions go;
    go.memoryStore = true;
    go.audio = false;
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
    game->loadScene("test");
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
