/*
 * Creates the driver that runs the game, with the front-end itself as its host.
 */
#include "client/front_end.h"

namespace velora::client {

FrontEnd::~FrontEnd() = default;

void FrontEnd::startClient(const SceneLibrary& scenes, ClientServices services,
                           const ClientOptions& options) {
  // Host is a private base, so the conversion has to be made here, inside the class; make_unique
  // has no access to it.
  driver_ = std::make_unique<FrameDriver>(static_cast<Host&>(*this), scenes, std::move(services), options);
}

} // namespace velora::client
