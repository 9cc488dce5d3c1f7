/*
 * Feeds the page's audio node from the mixer. The node calls velora_audio_mix for each block,
 * which mixes into one shared buffer, and the JavaScript splits the interleaved samples into left
 * and right. The mixer pointer is global since the callback carries no object, so the code serves
 * one WebAudio at a time.
 */
#include "web/audio.h"

#include <cstdlib>
#include <vector>

#include <emscripten/emscripten.h>

namespace velora::web {

namespace {

sound::Mixer* gMixer = nullptr;
std::vector<float> gBuffer;

// The browser's own mixing rate is used when it will not take the mixer's.
EM_JS(int, startAudio, (int rate, int frames), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var ctx;
  try {
    ctx = new Context({sampleRate : rate});
  } catch (e) {
    ctx = new Context();
  }
  var node = ctx.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = function(ev) {
    var left = ev.outputBuffer.getChannelData(0), right = ev.outputBuffer.getChannelData(1);
    var n = left.length;
    // A byte address becomes an index of 4-byte floats: address 4096 is HEAPF32[1024].
    var at = Module._velora_audio_mix(n) >> 2;
    for (var i = 0; i < n; ++i) {
      left[i] = HEAPF32[at + 2 * i];
      right[i] = HEAPF32[at + 2 * i + 1];
    }
  };
  node.connect(ctx.destination);
  Module.veloraAudio = ctx;
  Module.veloraResumeAudio = function() {
    if (ctx.state != "running") ctx.resume();
  };
  return 1;
});

EM_JS(void, stopAudio, (), {
  if (Module.veloraAudio) Module.veloraAudio.close();
  Module.veloraAudio = null;
});

} // namespace

// Called by the script node: mixes `frames` stereo frames and gives where.
extern "C" EMSCRIPTEN_KEEPALIVE float* velora_audio_mix(int frames) {
  gBuffer.resize(static_cast<std::size_t>(frames) * 2);
  if (gMixer)
    gMixer->mix(gBuffer.data(), frames);
  else
    std::fill(gBuffer.begin(), gBuffer.end(), 0.0f);
  return gBuffer.data();
}

WebAudio::WebAudio(sound::Mixer& mixer) {
  // Set before the node exists, so its first block finds the mixer.
  gMixer = &mixer;
  started_ = startAudio(sound::kSampleRate, 2048) != 0;
}

WebAudio::~WebAudio() {
  stopAudio();
  gMixer = nullptr;
}

} // namespace velora::web
