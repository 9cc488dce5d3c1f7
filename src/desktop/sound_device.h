#pragma once
// The mixer on SDL's sound device.
#include <SDL2/SDL.h>

#include "sound/mixer.h"

namespace velora::desktop {

// Opens the default device, playing `mixer`; 0 (and a line on standard error)
// when there is no sound output: the game then runs silent.
SDL_AudioDeviceID openSoundDevice(sound::Mixer& mixer);

} // namespace velora::desktop
