// The mixer on buffers, and the synthesised clips.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "components.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "sound/mixer.h"
#include "sound/synth.h"

namespace velora::sound {
namespace {

// The two flat clips make a mixed value show which clips sound and how loud; the three different
// samples of the loop show the position within it.
std::shared_ptr<ClipBank> bank() {
  auto b = std::make_shared<ClipBank>();
  b->add("sound/one", Clip{std::vector<float>(100, 0.5f), 1.0f});
  b->add("sound/two", Clip{std::vector<float>(100, 0.25f), 1.0f});
  b->add("sound/loop", Clip{{0.1f, 0.2f, 0.3f}, 1.0f});
  return b;
}

// Two floats for each frame, so frame n starts at out[2 * n]. The buffer is filled with 9
// beforehand, so any sample the mixer leaves unwritten shows up as a wrong value.
std::vector<float> mix(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(2 * frames), 9.0f);
  m.mix(out.data(), frames);
  return out;
}

const ObjectId a{1, 1}, b{2, 1};

// 0.5 + 0.25 gives 0.75 on both channels, a master of 0.5 halves that to 0.375, and stopping the
// first emitter leaves 0.25 * 0.5 = 0.125.
TEST(Mixer, VolumeScalesAndTwoEmittersAdd) {
  Mixer m(bank());
  m.play(a, "a", "sound/one", false);
  m.play(b, "b", "Two", false); // any case, with or without the folder
  auto out = mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_FLOAT_EQ(out[1], 0.75f);
  m.setMaster(0.5f, false);
  out = mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  m.stop(a);
  EXPECT_FALSE(m.sounding(a));
  out = mix(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.125f);
}

// The game's own pause, and the application away under a full-screen ad.
TEST(Mixer, PauseAndAwayAreSilentAndKeepThePlace) {
  // Both ways of silencing run the same steps and must give the same result.
  for (const bool away : {false, true}) {
    Mixer m(bank());
    m.play(a, "a", "sound/loop", true);
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.1f);
    if (away)
      m.setAway(true);
    else
      m.setMaster(1.0f, true);
    // 50 is not a multiple of the loop's 3 samples, so a place that moved on in silence would
    // show: 51 frames in, the next sample would be 0.1 rather than the expected 0.2.
    for (float v : mix(m, 50)) EXPECT_EQ(v, 0.0f);
    if (away)
      m.setAway(false);
    else
      m.setMaster(1.0f, false);
    const auto out = mix(m, 3);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_FLOAT_EQ(out[4], 0.1f); // the loop wraps
  }
}

// Covers the ends of a clip's life: running out, a name the bank lacks, and a play made before
// there is a bank.
TEST(Mixer, ClipsEndUnknownOnesAreSilentAndPlaysWaitForTheBank) {
  Mixer m(bank());
  m.play(a, "a", "sound/one", false);
  // One of the 100 samples is left, so the next block has 0.5 in its first frame and silence from
  // its second.
  mix(m, 99);
  EXPECT_TRUE(m.sounding(a));
  const auto out = mix(m, 4);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_FALSE(m.sounding(a));
  m.play(b, "b", "sound/none_such", false);
  EXPECT_FALSE(m.sounding(b));

  // Without a bank a name can't yet be judged unknown, so the play counts as sounding while it
  // stays silent, and is heard once the bank is set.
  Mixer early;
  early.play(a, "a", "sound/two", false);
  EXPECT_TRUE(early.sounding(a));
  EXPECT_EQ(mix(early, 1)[0], 0.0f);
  early.setBank(bank());
  EXPECT_FLOAT_EQ(mix(early, 1)[0], 0.25f);
}

TEST(Mixer, ALoopClipRepeatsWhateverThePlaySays) {
  auto tunes = std::make_shared<ClipBank>();
  tunes->add("sound/tune", Clip{{0.1f, 0.2f}, 1.0f, true});
  // The clip's loop flag must win whether the clip is found at the play or only when the bank
  // arrives later.
  for (bool bankFirst : {true, false}) {
    SCOPED_TRACE(bankFirst ? "bank first" : "bank later");
    Mixer m(bankFirst ? tunes : nullptr);
    m.play(a, "a", "sound/tune", false);
    if (!bankFirst) m.setBank(tunes);
    // Five frames of a two-sample clip: frames 2 and 4, at out[4] and out[8], are both back on the
    // first sample. Played once, it would have ended before either.
    const auto out = mix(m, 5);
    EXPECT_FLOAT_EQ(out[4], 0.1f);
    EXPECT_FLOAT_EQ(out[8], 0.1f);
    EXPECT_TRUE(m.sounding(a));
  }
}

// Walks the objects of a scene or template, children too.
template <class F> void forEachObject(const ObjectDef& o, F&& f) {
  f(o);
  for (const ObjectDef& c : o.children) forEachObject(c, f);
}

// Gathers the clip names from the game's real assets, so a scene that names a clip the synthesiser
// doesn't make fails here, with the name in the message.
TEST(Synth, EveryClipTheScenesNameIsSynthesised) {
  ComponentRegistry registry;
  registerGameComponents(registry);
  SceneLibrary scenes(registry);
  scenes.loadGameAssets(VELORA_ASSETS_DIR);
  std::set<std::string> named;
  // Picks fields by their declared kind rather than by name, and skips values that aren't strings;
  // the set keeps each name once.
  auto collect = [&](const ObjectDef& o) {
    for (const ComponentDef& c : o.components)
      for (const auto& [field, value] : c.values)
        if (field->kind == FieldKind::Clip && value.is_string()) named.insert(value.get<std::string>());
  };
  for (const std::string& n : scenes.sceneNames()) {
    const SceneDef* s = scenes.scene(n);
    for (const ObjectDef& o : s->objects) forEachObject(o, collect);
    // Templates hold objects outside the scene's own list, so they are walked separately.
    for (const auto& t : s->templates) forEachObject(t->root, collect);
  }
  // With no names gathered the loop below would pass without checking anything.
  EXPECT_FALSE(named.empty());
  const auto clips = synthesiseClips();
  for (const std::string& n : named) EXPECT_TRUE(clips->find(n)) << n;
}

TEST(Synth, EveryClipIsThereAudibleAndInRange) {
  const auto clips = synthesiseClips();
  for (const char* name :
       {"sound/Click2", "sound/button", "sound/timebomb_beep", "sound/coin", "sound/levelup",
        "sound/explosion", "sound/pass", "sound/music_menu", "sound/music_run"}) {
    SCOPED_TRACE(name);
    const auto c = clips->find(name);
    ASSERT_TRUE(c);
    float peak = 0.0f;
    // Gain is applied first, so the limits hold for the level the clip asks for and not for its
    // raw samples.
    for (float v : c->samples) peak = std::max(peak, std::fabs(v * c->gain));
    // The lower limit catches a clip that is present but practically silent; the upper one keeps a
    // single clip within full scale.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
  }
  // The music loops join without a click: the last sample runs into the first.
  for (const char* name : {"sound/music_menu", "sound/music_run"}) {
    const auto c = clips->find(name);
    // On wrapping, the last sample is followed by the first, so a large step between them would be
    // heard at each repeat.
    EXPECT_LT(std::fabs(c->samples.back() - c->samples.front()), 0.1f) << name;
    EXPECT_TRUE(c->loop) << name;
  }
}

} // namespace
} // namespace velora::sound
