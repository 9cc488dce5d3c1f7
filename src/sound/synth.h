#pragma once
// The game's sounds, synthesised at start-up so the repository carries no
// audio files: "sound/Click2", "sound/button", "sound/timebomb_beep",
// "sound/coin", "sound/levelup", "sound/explosion", "sound/pass",
// "sound/music_menu" and "sound/music_run" (the two music loops, seamless).
#include <memory>
#include <thread>

#include "sound/mixer.h"

namespace velora::sound {

std::shared_ptr<ClipBank> synthesiseClips();

// Synthesises the clips on a thread of its own, at the lowest priority, and
// hands them to `mixer`: on a single core the first frames go first.
std::thread synthesiseInBackground(Mixer& mixer);

} // namespace velora::sound
