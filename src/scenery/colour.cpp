/*
 * Colour, scale and texture effects for scenery. colorlerp moves one colour channel at a time,
 * with `colorchange` naming the one in motion, while colorlerp1 picks a single colour at start.
 * bganimate follows the shared game flag, and textureroll follows the engine's clock.
 */
#include "scenery/colour.h"

#include "platform/engine.h"
#include "platform/random.h"
#include "state/fields.h"

namespace velora::scenery {

namespace {
constexpr float kLow = 0.1f;   // a drifting channel turns here, falling
constexpr float kHigh = 1;     // and here, rising
constexpr float kDrift = 0.1f; // per second
constexpr float kRed = 1, kGreen = 2, kBlue = 3;
constexpr float kStartLow = 0.1f, kStartHigh = 0.9f; // colorlerp's first colour
constexpr float kRandomHigh = 0.9f;                  // colorlerp1's channels, from 0
constexpr float kGrowth = 0.1f;                      // bganimate, per frame
} // namespace

void colorlerp::start() {
  colorchange = kRed;
  R = random().range(kStartLow, kStartHigh);
  G = random().range(kStartLow, kStartHigh);
  B = random().range(kStartLow, kStartHigh);
}

void colorlerp::update() {
  self().setColor({R, G, B, 1});
  // The tests run in order, so a turn in R can hand over to G or B within this frame, while a
  // hand-over back to R waits for the next.
  if (colorchange == kRed) step(R, counterA);
  if (colorchange == kGreen) step(G, counterB);
  if (colorchange == kBlue) step(B, counterC);
}

// At either end the channel turns, and the next channel is drawn: 1, 2 or 3.
void colorlerp::step(float& channel, bool& rising) {
  if (rising) {
    if (channel < kHigh) channel = channel + kDrift * deltaTime();
    if (channel >= kHigh) {
      rising = false;
      colorchange = static_cast<float>(random().range(1, 4));
    }
  } else {
    if (channel > kLow) channel = channel - kDrift * deltaTime();
    if (channel <= kLow) {
      rising = true;
      colorchange = static_cast<float>(random().range(1, 4));
    }
  }
}

void colorlerp1::start() {
  const float r = random().range(0.0f, kRandomHigh);
  const float g = random().range(0.0f, kRandomHigh);
  const float b = random().range(0.0f, kRandomHigh);
  self().setColor({r, g, b, 1});
}

void bganimate::start() { startpoint = 0; }

void bganimate::update() {
  self().setLocalScale({startpoint, startpoint, startpoint});
  if (!state().gameonn.gameonn) {
    if (startpoint < 1) startpoint = startpoint + kGrowth;
    // Ten float steps of 0.1 land slightly above 1, so the scale is cut back to exactly 1.
    if (startpoint > 1) startpoint = 1;
  }
  if (state().gameonn.gameonn) startpoint = 0;
}

void textureroll::update() {
  // Taken from the absolute time, so the offset does not depend on the frame rate: a speed of 0.5
  // gives 5 after ten seconds.
  const float t = static_cast<float>(engine().time());
  self().setTextureOffset({t * xSpeedd, t * scrollSpeed});
}

} // namespace velora::scenery
