#pragma once
// The sound mixer: one voice per emitter, mixed into a stereo float buffer
// under the master volume and the master pause: the AudioOut of both
// front-ends. The sound device (SDL's callback on its own thread, Web Audio's
// script node) calls mix(); everything else runs on the main thread, so the
// voice list is behind a mutex.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services.h"

namespace velora::sound {

constexpr int kSampleRate = 44100;

struct Clip {
  std::vector<float> samples; // mono, kSampleRate
  float gain = 1.0f;
  bool loop = false;  // a loop repeats on any emitter (the music)
  bool music = false; // under the player's music volume, else the effects volume
};

// Clips by name. A scene names a clip by its resource path ("sound/button");
// lookups also accept the name in any case and without the "sound/" prefix.
class ClipBank {
public:
  void add(const std::string& name, Clip clip);
  std::shared_ptr<const Clip> find(const std::string& name) const;
  std::vector<std::string> names() const;

private:
  std::map<std::string, std::shared_ptr<const Clip>> clips_;
};

class Mixer final : public AudioOut {
public:
  // Without a bank yet (it is being synthesised), plays wait for it and
  // start when setBank() hands it over.
  explicit Mixer(std::shared_ptr<const ClipBank> bank = nullptr);
  void setBank(std::shared_ptr<const ClipBank> bank);

  void play(ObjectId emitter, const std::string& objectName, const std::string& clip, bool loop) override;
  void stop(ObjectId emitter) override;
  void setMaster(float volume, bool paused) override;
  // The player's own volumes (0 to 1), under the game's master volume.
  void setPlayerVolumes(float music, float effects);
  // The application is away (in the background, or covered by a full-screen
  // ad): silence, whatever the game's own pause says, and the voices keep
  // their place.
  void setAway(bool away);
  bool sounding(ObjectId emitter) const override;

  // Writes `frames` stereo frames (interleaved left, right), replacing what
  // the buffer held. Paused or away: silence, and the voices
  // keep their place.
  void mix(float* out, int frames);
  int voices() const;

private:
  struct Voice {
    std::uint64_t emitter;
    std::shared_ptr<const Clip> clip; // empty while the bank is not there
    std::string name;
    std::size_t position = 0;
    bool loop = false;
  };
  std::shared_ptr<const ClipBank> bank_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float volume_ = 1.0f;
  bool paused_ = false, away_ = false;
  float music_ = 1.0f, effects_ = 1.0f;
};

// The sounds of a second engine on the same mixer (a daily flight beside the
// player's game): its emitters are kept apart from the first engine's by the
// top bit of the slot index, which no world comes near.
class MixerChannel final : public AudioOut {
public:
  explicit MixerChannel(Mixer& mixer) : mixer_(mixer) {}
  void play(ObjectId emitter, const std::string& objectName, const std::string& clip, bool loop) override {
    mixer_.play(apart(emitter), objectName, clip, loop);
  }
  void stop(ObjectId emitter) override { mixer_.stop(apart(emitter)); }
  void setMaster(float volume, bool paused) override { mixer_.setMaster(volume, paused); }
  bool sounding(ObjectId emitter) const override { return mixer_.sounding(apart(emitter)); }

private:
  static ObjectId apart(ObjectId e) { return {e.index | 0x80000000u, e.generation}; }
  Mixer& mixer_;
};

} // namespace velora::sound
