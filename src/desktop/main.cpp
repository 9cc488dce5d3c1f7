// velora: the desktop game.
#include <chrono>
#include <iostream>
#include <random>

#include <CLI/CLI.hpp>

#include "components.h"
#include "desktop/game.h"
#include "desktop/screenshot.h"
#include "desktop/showcase.h"
#include "desktop/text.h"
#include "platform/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  bool windowed = false, fullscreen = false;
  std::string dataDir, scene, screenshot, controllerDb;
  int frames = 0;
  long long seed = -1;
  std::string size = "1280x720";
  bool touchFromMouse = false, stereo = false, mute = false, debugAds = false, noVsync = false;
};

bool parseSize(const std::string& s, glm::ivec2& out) {
  const std::size_t x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    out = {std::stoi(s.substr(0, x)), std::stoi(s.substr(x + 1))};
  } catch (const std::exception&) {
    return false;
  }
  return out.x >= 16 && out.y >= 16 && out.x <= 16384 && out.y <= 16384;
}

int run(const Options& o, Clock::time_point launched) {
  using namespace velora;
  glm::ivec2 size;
  if (!parseSize(o.size, size)) {
    std::cerr << "velora: --size: expected WIDTHxHEIGHT, e.g. 1280x720\n";
    return 2;
  }
  ComponentRegistry registry;
  registerGameComponents(registry);
  SceneLibrary scenes(registry);
  try {
    scenes.loadGameAssets(VELORA_ASSETS_DIR);
  } catch (const SceneError& e) {
    std::cerr << "velora: " << e.what() << "\n";
    return 2;
  }
  desktop::addShowcase(scenes);
  std::string start = o.scene;
  if (start.empty()) start = scenes.build.empty() ? desktop::kShowcaseScene : scenes.build.front();
  if (!scenes.scene(start)) {
    std::cerr << "velora: --scene: no scene named \"" << start << "\"; the scenes are:";
    for (const std::string& n : scenes.sceneNames()) std::cerr << " " << n;
    std::cerr << "\n";
    return 2;
  }

  desktop::Window window;
  desktop::WindowOptions wo;
  wo.size = size;
  wo.fullscreen = o.fullscreen && !o.windowed;
  wo.vsync = !o.noVsync && o.screenshot.empty() && o.frames == 0;
  std::string error;
  if (!window.open(wo, error)) {
    std::cerr << "velora: " << error << "\n";
    return 1;
  }

  desktop::GameOptions go;
  go.dataDir = o.dataDir;
  go.seed =
      o.seed >= 0 ? static_cast<std::uint32_t>(o.seed) : static_cast<std::uint32_t>(std::random_device{}());
  go.stereo = o.stereo;
  go.touchFromMouse = o.touchFromMouse;
  go.audio = !o.mute;
  go.debugAds = o.debugAds;
  go.controllerDb = o.controllerDb;
  desktop::Game game(window, scenes, go);
  if (!game.init(error)) {
    std::cerr << "velora: " << error << "\n";
    return 1;
  }
  game.loadScene(start);

  // A fixed frame time for screenshots and counted runs, so they repeat exactly.
  const bool counted = o.frames > 0 || !o.screenshot.empty();
  const int frames = o.frames > 0 ? o.frames : 1;
  constexpr float kFrame = 1.0f / 60.0f;
  Clock::time_point last = Clock::now();
  for (int n = 1;; ++n) {
    const Clock::time_point now = Clock::now();
    const float real = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    game.step(counted ? kFrame : real);
    if (n == 1 && std::getenv("VELORA_TIMING"))
      std::cerr << "velora: first frame after "
                << std::chrono::duration<double, std::milli>(Clock::now() - launched).count() << " ms\n";
    if (counted && n >= frames) {
      if (!o.screenshot.empty()) {
        const glm::ivec2 px = window.drawable();
        if (!desktop::writePng(o.screenshot, game.renderer().readPixels(px), px, error)) {
          std::cerr << "velora: " << error << "\n";
          game.shutdown();
          return 1;
        }
      }
      break;
    }
    game.present();
    if (game.quitRequested()) break;
    if (!window.vsync()) {
      // No vsync: hold the frame rate near 60.
      const auto due = now + std::chrono::microseconds(16667);
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
      if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    }
  }
  game.shutdown();
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  velora::desktop::preloadDefaultFont();
  CLI::App app{"Velora, a 3D arcade endless flyer"};
  Options o;
  app.set_version_flag("--version", std::string("velora ") + VELORA_VERSION);
  app.add_flag("--windowed", o.windowed, "Play in a window (the default)");
  app.add_flag("--fullscreen", o.fullscreen, "Play full screen (F11 or Alt+Enter toggles)");
  app.add_option("--data-dir", o.dataDir,
                 "Where the preferences live (default $VELORA_DATA_DIR, else "
                 "$XDG_DATA_HOME/velora)");
  app.add_option("--scene", o.scene, "The scene to start in (default: the first of the build order)");
  app.add_option("--seed", o.seed, "Seed of the random source (default: a fresh one)")
      ->check(CLI::Range(0LL, 4294967295LL));
  app.add_option("--screenshot", o.screenshot, "Render --frames frames, write this PNG and exit");
  app.add_option("--frames", o.frames, "Run this many frames of 1/60 s, then exit")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--size", o.size, "Window size in pixels, WIDTHxHEIGHT")->capture_default_str();
  app.add_flag("--touch-from-mouse", o.touchFromMouse, "The left mouse button also acts as a touch");
  app.add_flag("--stereo", o.stereo, "Draw side by side for a headset in every scene");
  app.add_flag("--mute", o.mute, "Open no sound device");
  app.add_flag("--debug-ads", o.debugAds, "F5 banners, F6 interstitial, F7 rewarded video, F8 video ad");
  app.add_option("--controller-db", o.controllerDb, "A game controller mapping file (gamecontrollerdb.txt)");
  app.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
  app.get_formatter()->column_width(34);
  CLI11_PARSE(app, argc, argv);
  if (o.windowed && o.fullscreen) {
    std::cerr << "velora: --windowed and --fullscreen exclude each other\n";
    return 2;
  }
  const int code = run(o, launched);
  SDL_Quit();
  return code;
}
