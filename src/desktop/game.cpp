/*
 * Joins the game client to the desktop: window, SDL events, saves, settings file, recording and
 * sound. The constructor gathers the services and starts the client; step() then runs a frame,
 * feeding it SDL's events, retries settings that could not be written and flushes the log.
 * `saved_` is what the settings file is known to hold, `unsaved_` what it would not take, and
 * `kept_` the options last seen from the game. shutdown() makes the last saves, and the destructor
 * only takes things down.
 */
#include "desktop/game.h"

#include "desktop/showcase.h"
#include "desktop/sound_device.h"
#include "platform/sqlite_store.h"
#include "sound/synth.h"

namespace velora::desktop {

namespace {

constexpr float kSettingsRetrySeconds = 5;

// One physics step per refresh of the display: what moves in the physics step
// (the jet, and the camera that rides with it) then moves in every frame drawn.
float displayPeriod(const Window& window) {
  constexpr int kDefaultRate = 60;
  SDL_DisplayMode mode{};
  int rate = kDefaultRate;
  // SDL gives a rate of 0 when it does not know it; that, or anything outside 30 to 240 Hz, falls
  // back to 60. At 144 Hz the step is about 6.9 ms.
  if (window.handle() && SDL_GetWindowDisplayMode(window.handle(), &mode) == 0 && mode.refresh_rate >= 30 &&
      mode.refresh_rate <= 240)
    rate = mode.refresh_rate;
  return 1.0f / static_cast<float>(rate);
}

} // namespace

// The recording sees each frame as the client runs it.
class Game::Recorder final : public client::FrameWatcher {
public:
  sim::Recording file{client::FrameDriver::report};
  void beforeFrame(Engine& engine, const InputState& input, float dt) override {
    file.beforeFrame(engine, input, dt);
  }
  void afterFrame(Engine& engine, bool adCovered) override { file.afterFrame(engine, adCovered); }
};

Game::Game(Window& window, const SceneLibrary& scenes, const GameOptions& options)
    : window_(window), options_(options), saved_(options.settings), kept_(options.settings.options),
      windowSize_(options.settings.windowSize) {
  // Full screen as the window opened (the command line may say otherwise for
  // this run, which is not kept).
  kept_.fullscreen = window.fullscreen();
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  if (!options.controllerDb.empty()) {
    // Lines SDL cannot take, or for another platform, are left out.
    const int mappings = SDL_GameControllerAddMappingsFromFile(options.controllerDb.c_str());
    if (mappings <= 0)
      client::FrameDriver::report(
          "--controller-db: " + options.controllerDb + ": " +
          (mappings < 0 ? SDL_GetError() : "no controller mapping for this system in it"));
  }

  client::ClientServices services;
  services.openStore = [this](const Diagnostics& report) -> std::unique_ptr<PrefStore> {
    if (options_.memoryStore) return std::make_unique<MemoryPrefStore>(memory_);
    const std::string dir = options_.dataDir.empty() ? defaultDataDir({}, report) : options_.dataDir;
    return SqlitePrefStore::open(storePath(dir), report);
  };
  services.echo = &ping_;
  // The daily board, when the player has set one: the key and the recordings
  // are kept in the data directory.
  const std::string dataDir = options.memoryStore && options.board.empty() ? ""
                              : options.dataDir.empty()                    ? defaultDataDir()
                                                                           : options.dataDir;
  // With a memory store and no board `dataDir` is empty, which is enough: HttpBoard returns before
  // it loads a key.
  board_ = std::make_unique<HttpBoard>(options.board, dataDir, options.settings.boardName,
                                       client::FrameDriver::report);
  // Only a pointer is lent. The destructor's body stops the client while `board_`, a member, still
  // exists.
  services.board = board_.get();
  services.settings = readSettings(
      options.gameSettingsFile.empty() ? settingsFile() : std::filesystem::path(options.gameSettingsFile),
      client::FrameDriver::report);
  client::ClientOptions co;
  co.seed = options.seed;
  co.displayPeriod = displayPeriod(window);
  co.stereo = options.stereo;
  co.debugAds = options.debugAds;
  co.autopilot = options.autopilot;
  co.input.touchFromMouse = options.touchFromMouse;
  co.options = kept_;
  co.settingsFile = options.settingsFile;
  co.log = logFile_.sink(options.verbose, options.logFile);
  co.daily = options.daily;
  // A run with a memory store keeps no daily recordings unless a place for them was given.
  if (co.daily.recordFile.empty() && co.daily.recordDir.empty() && !options.memoryStore)
    co.daily.recordDir = (std::filesystem::path(dataDir) / "daily").string();
  startClient(scenes, std::move(services), co);
  // Comes after startClient(), as does the sound device.
  synth_ = sound::synthesiseInBackground(mixer());
  if (options.audio) audioDevice_ = openSoundDevice(mixer());
}

Game::~Game() {
  // The synthesis and the audio device both work on the mixer, so both must end before the client
  // is stopped.
  synth_.join();
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  stopClient();
}

void Game::loadScene(const std::string& name) {
  // Until the first frame the latest load counts as the start, which record() needs.
  if (engine().frameCount() == 0) start_ = name;
  if (recorder_) recorder_->file.load(name);
  FrontEnd::loadScene(name);
}

bool Game::record(const std::string& path, std::string& error) {
  if (start_.empty() || engine().frameCount() > 0) {
    error = path + ": a recording starts with the run, after the first load and before the first frame";
    return false;
  }
  sim::RecordingStart start;
  start.scene = start_;
  start.seed = options_.seed;
  // One value for both, so each recorded frame is set to last exactly one physics step.
  start.frameTime = start.physicsStep = engine().physicsStep();
  // The saves as they stand now, before the run can change them.
  start.prefs = client().prefs().values();
  // The showcase scene is built in code, so the recording carries its contents; other scenes go in
  // by name alone.
  if (start_ == kShowcaseScene) {
    start.scenes[start_] = showcaseScene();
    start.build = engine().scenes().build;
  }
  auto recorder = std::make_unique<Recorder>();
  try {
    recorder->file.open(path, start);
  } catch (const sim::RecordingFailed& e) {
    error = e.what();
    return false;
  }
  // Taken over only once the file is open, so a failed open leaves the client unwatched.
  recorder_ = std::move(recorder);
  client().watch(recorder_.get());
  ads().onDelivery([this](AdKind kind, const std::string& event, const std::string& message) {
    // This callback stays in place after finishRecording() has let the recorder go, hence the
    // test.
    if (recorder_) recorder_->file.delivered(kind, event, message);
  });
  return true;
}

bool Game::finishRecording(std::string& error) {
  if (!recorder_) return true;
  // The client holds a bare pointer to the recorder, so it has to stop watching before the
  // recorder is destroyed at the end of this method.
  client().watch(nullptr);
  const std::unique_ptr<Recorder> recorder = std::move(recorder_);
  try {
    recorder->file.finish(client().playerEngine());
  } catch (const sim::RecordingFailed& e) {
    error = e.what();
    return false;
  }
  return true;
}

PlayerSettings Game::settings() const {
  PlayerSettings s = saved_; // the daily board and the name are not changed in the game
  s.options = client().options();
  s.windowSize = windowSize_;
  return s;
}

void Game::keepOptions(const PlayerOptions& now) {
  // Builds on changes still waiting to be written, so that a second change does not drop the
  // first.
  PlayerSettings changed = unsaved_.value_or(saved_);
  // `kept_` began with the full screen state the window opened in, which may differ from the
  // file's. So the options are changed from `kept_` to `now` and not replaced whole.
  applyChanges(changed.options, kept_, now);
  kept_ = now;
  keep(changed);
}

void Game::keep(const PlayerSettings& now) {
  std::string error;
  // Options changed and then changed back match `saved_` again, which also calls off a pending
  // retry.
  if (options_.settingsFile.empty() || now == saved_) {
    unsaved_.reset();
    return;
  }
  // `saved_` moves on only after a successful write, so each retry starts from what the file was
  // last known to hold.
  if (writePlayerSettings(options_.settingsFile, saved_, now, error)) {
    saved_ = now;
    unsaved_.reset();
    return;
  }
  // Reported for the first failure only; `unsaved_` stays set while the retries go on failing.
  if (!unsaved_) client::FrameDriver::report("the settings could not be kept (tried again later): " + error);
  unsaved_ = now;
  retryIn_ = kSettingsRetrySeconds;
}

bool Game::shutdown() {
  const bool saved = client().prefs().close();
  if (!saved) client::FrameDriver::report("the last save failed: the player's latest changes are not kept");
  PlayerSettings now = unsaved_.value_or(saved_);
  // A new window size alone is not written during play; it reaches the file here.
  now.windowSize = windowSize_;
  keep(now);
  if (unsaved_)
    client::FrameDriver::report("the settings could not be kept: the last changes to them are lost");
  // Tells about the saves only. Lost settings are reported but do not change the result.
  return saved;
}

void Game::showCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void Game::keepAwake(bool awake) {
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void Game::handle(const SDL_Event& e) {
  controllers_.handle(e);
  // The system ends the application (a phone or TV box): it may not wait for
  // the end of the loop.
  if (e.type == SDL_APP_TERMINATING) {
    // Saves first, then tells the client to quit, and returns so that the event is not translated
    // as well.
    shutdown();
    client().handle(client::QuitEvent{});
    return;
  }
  // Full screen and maximised sizes are left out, so the size kept is that of the ordinary window.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESIZED &&
      !(SDL_GetWindowFlags(window_.handle()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
    windowSize_ = {e.window.data1, e.window.data2};
  if (const std::optional<client::InputEvent> event = translate(e, glm::vec2(window_.size())))
    client().handle(*event);
}

void Game::step(float dt) {
  // Events are polled from inside the client's frame, at the point where it calls back for them.
  client().frame(dt, [this] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  });
  // The wait runs down only while something is unsaved: 5 seconds are about 300 frames at 60 a
  // second. Another failure makes keep() start it again.
  if (unsaved_ && (retryIn_ -= dt) <= 0) keep(*unsaved_);
  logFile_.flush();
}

} // namespace velora::desktop
