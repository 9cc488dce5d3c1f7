#include "desktop/replay.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "desktop/screenshot.h"
#include "desktop/sound_device.h"
#include "sim/scenario.h"
#include "sound/mixer.h"
#include "sound/synth.h"

namespace velora::desktop {

namespace {

using Clock = std::chrono::steady_clock;

// Thrown out of the run when the viewer stops it (the window closed, Escape,
// the frame limit): the run's own steps end there.
struct Stopped {};

// Behind by more than this, pacing starts again from now instead of racing.
constexpr double kMaxLagSeconds = 0.25;

} // namespace

int Replay::play(const std::string& file, const ComponentRegistry& registry, const std::string& assetsDir) {
  std::unique_ptr<sim::Scenario> scenario;
  try {
    scenario = std::make_unique<sim::Scenario>(file, registry, assetsDir);
  } catch (const std::exception& e) {
    std::cerr << "velora: --replay: " << e.what() << "\n";
    return 2;
  }
  std::string error;
  if (!renderer_.init(error)) {
    std::cerr << "velora: " << error << "\n";
    return 1;
  }
  sound::Mixer mixer;
  std::thread synth = sound::synthesiseInBackground(mixer);
  const SDL_AudioDeviceID device = options_.audio ? openSoundDevice(mixer) : 0;

  Clock::time_point due = Clock::now();
  sim::Viewer viewer;
  viewer.sound = &mixer;
  viewer.log = logFile_.sink(options_.verbose, options_.logFile);
  viewer.frameDone = [&](Engine& engine, float dt) {
    frameDone(engine, dt);
    logFile_.flush();
    if (!options_.paced) return;
    due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
    const Clock::time_point now = Clock::now();
    if (now - due > std::chrono::duration<double>(kMaxLagSeconds)) due = now;
    if (due > now) std::this_thread::sleep_until(due);
  };
  int code = 0;
  try {
    code = scenario->run(std::cout, std::cerr, viewer) > 0 ? 1 : 0;
  } catch (const Stopped&) {
    std::cerr << "velora: the replay stopped after " << shown_ << " frames\n";
  } catch (const std::exception& e) {
    std::cerr << "velora: --replay: " << e.what() << "\n";
    code = 2;
  }
  // The last frame drawn is still in the back buffer.
  if (!options_.screenshot.empty() && shown_ > 0) {
    const glm::ivec2 px = window_.drawable();
    if (!writePng(options_.screenshot, renderer_.readPixels(px), px, error)) {
      std::cerr << "velora: " << error << "\n";
      code = std::max(code, 1);
    }
  }
  if (shown_ > 0) window_.swap();
  synth.join();
  if (device) SDL_CloseAudioDevice(device);
  return code;
}

void Replay::frameDone(Engine& engine, float) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) throw Stopped{};
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const SDL_Scancode k = e.key.keysym.scancode;
      if (k == SDL_SCANCODE_ESCAPE) throw Stopped{};
      if (k == SDL_SCANCODE_F11 || (k == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))
        window_.toggleFullscreen();
    }
  }
  if (options_.frames > 0 && shown_ >= options_.frames) throw Stopped{};
  // The frame before is shown now; this one waits in the back buffer, so that
  // the last one can still be read for a screenshot.
  if (shown_ > 0) window_.swap();
  const glm::ivec2 size = window_.drawable();
  renderer_.drawScene(engine, size, render::sideBySide(engine, options_.stereo));
  const float h = static_cast<float>(size.y) * 0.03f;
  renderer_.overlayText("REPLAY", {static_cast<float>(size.x) * 0.5f, h * 0.5f}, h,
                        glm::vec4(1.0f, 1.0f, 1.0f, 0.8f), {0.5f, 0.0f});
  renderer_.flushOverlay(size);
  ++shown_;
}

} // namespace velora::desktop
