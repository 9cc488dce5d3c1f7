/*
 * Keeps clips under normalised names and sums the playing voices into interleaved stereo. A play
 * request replaces its emitter's voice and looks up the clip, or leaves the voice waiting by name
 * until a bank arrives. Mixing then advances each voice's position and drops finished ones.
 * Voices, bank and volumes are shared between threads, so each Mixer method past the constructor
 * takes the mutex.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cctype>

namespace velora::sound {

namespace {
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string key(const std::string& name) {
  std::string k = lower(name);
  // The prefix is tested after lowering, so "Sound/Coin", "sound/coin" and "COIN" all become
  // "coin".
  if (k.rfind("sound/", 0) == 0) k.erase(0, 6);
  return k;
}
} // namespace

void ClipBank::add(const std::string& name, Clip clip) {
  clips_[key(name)] = std::make_shared<Clip>(std::move(clip));
}

std::shared_ptr<const Clip> ClipBank::find(const std::string& name) const {
  auto it = clips_.find(key(name));
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipBank::names() const {
  std::vector<std::string> n;
  for (const auto& [k, c] : clips_) n.push_back("sound/" + k);
  return n;
}

Mixer::Mixer(std::shared_ptr<const ClipBank> bank) : bank_(std::move(bank)) {}

void Mixer::setBank(std::shared_ptr<const ClipBank> bank) {
  std::lock_guard lock(mutex_);
  bank_ = std::move(bank);
  for (Voice& v : voices_)
    if (!v.clip) {
      v.clip = bank_->find(v.name);
      v.loop = v.loop || (v.clip && v.clip->loop);
    }
  // Voices whose name the new bank lacks go too, so none is left waiting for good.
  std::erase_if(voices_, [](const Voice& v) { return !v.clip || v.clip->samples.empty(); });
}

void Mixer::play(ObjectId emitter, const std::string&, const std::string& clip, bool loop) {
  std::lock_guard lock(mutex_);
  // Runs before the lookup, so even a request for an unknown clip silences what the emitter was
  // playing.
  std::erase_if(voices_, [&](const Voice& v) { return v.emitter == emitter.key(); });
  std::shared_ptr<const Clip> c = bank_ ? bank_->find(clip) : nullptr;
  // A clip the game does not have plays as silence: nothing sounds.
  if (bank_ && (!c || c->samples.empty())) return;
  const bool repeat = loop || (c && c->loop);
  voices_.push_back({emitter.key(), std::move(c), clip, 0, repeat});
}

void Mixer::stop(ObjectId emitter) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.emitter == emitter.key(); });
}

void Mixer::setMaster(float volume, bool paused) {
  std::lock_guard lock(mutex_);
  volume_ = volume;
  paused_ = paused;
}

void Mixer::setAway(bool away) {
  std::lock_guard lock(mutex_);
  away_ = away;
}

void Mixer::setPlayerVolumes(float music, float effects) {
  std::lock_guard lock(mutex_);
  music_ = std::clamp(music, 0.0f, 1.0f);
  effects_ = std::clamp(effects, 0.0f, 1.0f);
}

bool Mixer::sounding(ObjectId emitter) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.emitter == emitter.key(); });
}

int Mixer::voices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::mix(float* out, int frames) {
  // Filled before the early return below, so a paused or away mixer still hands back silence.
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_ || away_) return;
  const float master = std::clamp(volume_, 0.0f, 1.0f);
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const std::vector<float>& s = v.clip->samples;
    const float g = v.clip->gain * master * (v.clip->music ? music_ : effects_);
    for (int i = 0; i < frames; ++i) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        // Index 0 exists because play() and setBank() keep empty clips out of the voices.
        v.position = 0;
      }
      const float x = s[v.position++] * g;
      out[2 * i] += x;
      out[2 * i + 1] += x;
    }
  }
  // A one-shot of 300 samples mixed 256 frames at a time stops at 256, then adds its last 44 and
  // is erased here. Voices still waiting for a bank stay.
  std::erase_if(voices_,
                [](const Voice& v) { return v.clip && !v.loop && v.position >= v.clip->samples.size(); });
  // Clamped after summing: two voices at 0.7 give 1.4, written as 1.0.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace velora::sound
