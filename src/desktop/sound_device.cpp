/*
 * Opens SDL's default output as stereo float and lets SDL pull sound from the mixer through a
 * callback on its own audio thread, so the mixer must outlive the open device.
 */
#include "desktop/sound_device.h"

#include <iostream>

namespace velora::desktop {

namespace {
// Eight bytes make one stereo frame: a buffer of 8192 bytes asks the mixer for 1024.
void audioCallback(void* user, Uint8* stream, int bytes) {
  static_cast<sound::Mixer*>(user)->mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(2 * sizeof(float)));
}
} // namespace

SDL_AudioDeviceID openSoundDevice(sound::Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "velora: no sound output (" << SDL_GetError() << "); running silent\n";
    return 0;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = sound::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = audioCallback;
  want.userdata = &mixer;
  // With no changes allowed, SDL converts for the hardware itself, and the callback can rely on
  // the format in want.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device)
    std::cerr << "velora: no sound output (" << SDL_GetError() << "); running silent\n";
  else
    SDL_PauseAudioDevice(device, 0);
  return device;
}

} // namespace velora::desktop
