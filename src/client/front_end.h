#pragma once
// What a front-end is to the client core and to its own program. The
// front-end (the desktop's window, the browser's page) gives the platform's
// parts, through the Host functions it overrides, and starts the client with
// the services it brings; its program then runs the game through the
// functions below, the same on every platform.
#include <memory>
#include <string>

#include "client/frame_driver.h"

namespace velora::client {

class FrontEnd : private Host {
public:
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // False with `error` when the renderer cannot start.
  bool init(std::string& error) { return driver_->init(error); }
  // The first load, before the first frame, is the scene the run starts in.
  virtual void loadScene(const std::string& name) { driver_->loadScene(name); }
  bool quitRequested() const { return driver_->quitRequested(); }
  // A frame the engine refused ended the game (FrameDriver::failed).
  bool failed() const { return driver_->failed(); }
  // Saves the preferences; false (and a line on standard error) when it fails.
  bool save() { return driver_->save(); }

  FrameDriver& client() { return *driver_; }
  const FrameDriver& client() const { return *driver_; }
  Engine& engine() { return driver_->engine(); }
  render::Renderer& renderer() { return driver_->renderer(); }
  SimulatedAds& ads() { return driver_->ads(); }
  sound::Mixer& mixer() { return driver_->mixer(); }
  DebugLog& log() { return driver_->log(); }

protected:
  FrontEnd() = default;
  // Starts the client on this front-end; once, in the front-end's constructor.
  void startClient(const SceneLibrary& scenes, ClientServices services, const ClientOptions& options);
  // Ends it, in the front-end's destructor once nothing else uses the client
  // (a sound thread): the engine goes before the front-end's parts it uses.
  void stopClient() { driver_.reset(); }

private:
  std::unique_ptr<FrameDriver> driver_;
};

} // namespace velora::client
