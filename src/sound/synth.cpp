#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <glm/gtc/constants.hpp>

namespace velora::sound {

namespace {

constexpr float kTwoPi = 2.0f * glm::pi<float>();
constexpr float kRate = static_cast<float>(kSampleRate);

std::size_t samples(float seconds) { return static_cast<std::size_t>(seconds * kRate); }
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A sine table: start-up synthesis runs many millions of oscillator steps.
struct SineTable {
  static constexpr int kSize = 4096;
  float v[kSize + 1];
  SineTable() {
    for (int i = 0; i <= kSize; ++i) v[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
  }
  // sin(2 pi cycles)
  float operator()(float cycles) const {
    const float x = (cycles - std::floor(cycles)) * kSize;
    const int i = static_cast<int>(x);
    return v[i] + (v[i + 1] - v[i]) * (x - static_cast<float>(i));
  }
};
const SineTable& sine() {
  static const SineTable table;
  return table;
}

// Deterministic white noise in [-1, 1].
struct Noise {
  std::uint32_t state = 0x12345678u;
  float operator()() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// Adds a tone into `buf` at `start`; samples past the end wrap around, which
// makes a loop seamless.
void tone(std::vector<float>& buf, float start, float length, float freq, float amp, float attack,
          float decay, int harmonics = 1, bool wrap = false) {
  const SineTable& sin = sine();
  const std::size_t s0 = samples(start), n = samples(length),
                    rise = std::max<std::size_t>(1, samples(attack));
  const float step = freq / kRate, fall = std::exp(-1.0f / (decay * kRate));
  float cycles = 0.0f, env = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = s0 + i;
    if (at >= buf.size() && !wrap) break;
    float v = 0.0f;
    for (int h = 1; h <= harmonics; ++h) v += sin(cycles * static_cast<float>(h)) / static_cast<float>(h);
    cycles += step;
    if (cycles >= 64.0f) cycles -= 64.0f;
    env = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : env * fall;
    // A short fade at the end keeps the note from clicking.
    const float tail = std::min(1.0f, static_cast<float>(n - i) / (0.02f * kRate));
    buf[at % buf.size()] += v * amp * env * tail;
  }
}

Clip click() {
  Clip c;
  c.samples.assign(samples(0.05f), 0.0f);
  Noise noise;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    c.samples[i] = (0.5f * noise() + 0.6f * std::sin(kTwoPi * 2200.0f * t)) * std::exp(-t / 0.008f);
  }
  c.gain = 0.7f;
  return c;
}

Clip button() {
  Clip c;
  c.samples.assign(samples(0.16f), 0.0f);
  tone(c.samples, 0.0f, 0.07f, 660.0f, 0.5f, 0.002f, 0.03f, 2);
  tone(c.samples, 0.06f, 0.10f, 990.0f, 0.5f, 0.002f, 0.04f, 2);
  c.gain = 0.7f;
  return c;
}

Clip fuelBeep() {
  Clip c;
  c.samples.assign(samples(0.32f), 0.0f);
  // Two notes, square-ish (odd harmonics) so it cuts through the music.
  for (int h = 1; h <= 7; h += 2) {
    tone(c.samples, 0.0f, 0.13f, 880.0f * static_cast<float>(h), 0.45f / static_cast<float>(h), 0.003f, 0.2f);
    tone(c.samples, 0.16f, 0.13f, 660.0f * static_cast<float>(h), 0.45f / static_cast<float>(h), 0.003f,
         0.2f);
  }
  c.gain = 0.6f;
  return c;
}

Clip coin() {
  Clip c;
  c.samples.assign(samples(0.45f), 0.0f);
  tone(c.samples, 0.0f, 0.12f, midi(83), 0.45f, 0.002f, 0.08f, 3);
  tone(c.samples, 0.07f, 0.38f, midi(88), 0.45f, 0.002f, 0.15f, 3);
  c.gain = 0.6f;
  return c;
}

Clip levelUp() {
  Clip c;
  c.samples.assign(samples(0.9f), 0.0f);
  const float notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i)
    tone(c.samples, 0.08f * static_cast<float>(i), 0.9f - 0.08f * static_cast<float>(i), midi(notes[i]), 0.3f,
         0.004f, 0.18f, 4);
  c.gain = 0.6f;
  return c;
}

Clip explosion() {
  Clip c;
  c.samples.assign(samples(1.1f), 0.0f);
  Noise noise;
  float low = 0.0f, phase = 0.0f;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Low-passed noise for the blast and a falling sine for the thud.
    low += (noise() - low) * (0.02f + 0.2f * std::exp(-t / 0.1f));
    const float f = 40.0f + 90.0f * std::exp(-t / 0.12f);
    phase += kTwoPi * f / kRate;
    c.samples[i] = (1.4f * low * std::exp(-t / 0.35f) + 0.9f * std::sin(phase) * std::exp(-t / 0.25f));
  }
  c.gain = 0.8f;
  return c;
}

Clip whoosh() {
  Clip c;
  c.samples.assign(samples(0.6f), 0.0f);
  Noise noise;
  float band = 0.0f, low = 0.0f;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A band of noise whose centre sweeps up and back down.
    const float sweep = 0.03f + 0.25f * std::sin(glm::pi<float>() * t / 0.6f);
    low += (noise() - low) * sweep;
    band += (low - band) * sweep * 0.5f;
    const float env = std::sin(glm::pi<float>() * t / 0.6f);
    c.samples[i] = (low - band) * 2.5f * env * env;
  }
  c.gain = 0.6f;
  return c;
}

// The calm menu loop: a slow pad through Am, F, C, G with a soft arpeggio.
Clip musicMenu() {
  Clip c;
  const float bar = 2.0f;
  c.samples.assign(samples(4 * bar), 0.0f);
  const float chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  for (int b = 0; b < 4; ++b) {
    for (float n : chords[b]) {
      tone(c.samples, bar * static_cast<float>(b), bar + 0.4f, midi(n), 0.08f, 0.4f, 1.6f, 2, true);
      tone(c.samples, bar * static_cast<float>(b), bar + 0.4f, midi(n) * 1.003f, 0.06f, 0.4f, 1.6f, 1, true);
    }
    for (int k = 0; k < 8; ++k) {
      const float n = chords[b][k % 3] + (k >= 3 && k < 6 ? 12.0f : 24.0f);
      tone(c.samples, bar * static_cast<float>(b) + 0.25f * static_cast<float>(k), 0.6f, midi(n), 0.05f,
           0.005f, 0.25f, 2, true);
    }
  }
  c.gain = 0.35f;
  c.loop = true;
  return c;
}

// The driving run loop, 120 beats a minute: kick, hats, a bass line on eighths
// and a bright arpeggio, over Em, C, D, Bm.
Clip musicRun() {
  Clip c;
  const float beat = 0.5f;
  c.samples.assign(samples(16 * beat), 0.0f);
  Noise noise;
  const float roots[4] = {40, 36, 38, 35};
  const float arp[4][4] = {{64, 67, 71, 76}, {60, 64, 67, 72}, {62, 66, 69, 74}, {59, 62, 66, 71}};
  for (int b = 0; b < 16; ++b) {
    const float t0 = beat * static_cast<float>(b);
    // Kick: a fast falling sine.
    const std::size_t s0 = samples(t0);
    float phase = 0.0f;
    for (std::size_t i = 0; i < samples(0.25f); ++i) {
      const float t = static_cast<float>(i) / kRate;
      phase += kTwoPi * (50.0f + 120.0f * std::exp(-t / 0.03f)) / kRate;
      c.samples[(s0 + i) % c.samples.size()] += 0.5f * std::sin(phase) * std::exp(-t / 0.09f);
    }
    // Hat on the off-beat.
    const std::size_t h0 = samples(t0 + beat * 0.5f);
    for (std::size_t i = 0; i < samples(0.05f); ++i) {
      const float t = static_cast<float>(i) / kRate;
      c.samples[(h0 + i) % c.samples.size()] += 0.08f * noise() * std::exp(-t / 0.012f);
    }
    const int chord = b / 4;
    for (int e = 0; e < 2; ++e)
      tone(c.samples, t0 + beat * 0.5f * static_cast<float>(e), 0.24f,
           midi(roots[chord] + (e ? 12.0f : 0.0f)), 0.16f, 0.005f, 0.12f, 5, true);
    for (int s = 0; s < 4; ++s)
      tone(c.samples, t0 + beat * 0.25f * static_cast<float>(s), 0.2f, midi(arp[chord][(b + s) % 4]), 0.05f,
           0.003f, 0.07f, 3, true);
  }
  c.gain = 0.35f;
  c.loop = true;
  return c;
}

// Scales a clip to a peak of 1, so `gain` alone sets how loud it plays.
Clip normalised(Clip c) {
  float peak = 0.0f;
  for (float v : c.samples) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0f)
    for (float& v : c.samples) v /= peak;
  return c;
}

// The player's music volume governs it, not the effects volume.
Clip music(Clip c) {
  c.music = true;
  return c;
}

} // namespace

std::thread synthesiseInBackground(Mixer& mixer) {
  return std::thread([&mixer] {
#ifdef __linux__
    // On Linux the nice value is the calling thread's own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
    mixer.setBank(synthesiseClips());
  });
}

std::shared_ptr<ClipBank> synthesiseClips() {
  auto bank = std::make_shared<ClipBank>();
  bank->add("sound/Click2", normalised(click()));
  bank->add("sound/button", normalised(button()));
  bank->add("sound/timebomb_beep", normalised(fuelBeep()));
  bank->add("sound/coin", normalised(coin()));
  bank->add("sound/levelup", normalised(levelUp()));
  bank->add("sound/explosion", normalised(explosion()));
  bank->add("sound/pass", normalised(whoosh()));
  bank->add("sound/music_menu", music(normalised(musicMenu())));
  bank->add("sound/music_run", music(normalised(musicRun())));
  return bank;
}

} // namespace velora::sound
