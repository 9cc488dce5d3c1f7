// Audio: the sound buttons and the music player.
#include "components.h"
#include "audio/music.h"
#include "audio/soundbuttons.h"
#include "platform/registry.h"

namespace velora::audio {

void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, soundcontrol);
  VELORA_REGISTER(r, stopsound);
  VELORA_REGISTER(r, soundon);
  VELORA_REGISTER(r, soundloop);
  VELORA_REGISTER(r, soundchange1);
}

} // namespace velora::audio
