#pragma once
// Sound out through Web Audio: a script node pulls the mixer's stereo frames on
// the page's own thread, as SDL's callback does on the desktop. Browsers start
// sound only after the player's first tap or key (the page resumes it then).
#include "sound/mixer.h"

namespace velora::web {

class WebAudio {
public:
  explicit WebAudio(sound::Mixer& mixer);
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;
  bool started() const { return started_; }

private:
  bool started_ = false;
};

} // namespace velora::web
