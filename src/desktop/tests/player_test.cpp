// The player's side of the desktop game: prompts in the words of the input in
// use, the player's own volumes, the frame-time overlay on F3, and the
// settings the game keeps for the next start.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "components.h"
#include "fixture.h"
#include "sound/synth.h"

namespace velora::desktop::testing {
namespace {

namespace fs = std::filesystem;
using client::FrameTimes;
using sound::Clip;
using sound::ClipBank;
using sound::Mixer;

// Each test starts its game with startWith, pushes SDL events, runs step and then measures the
// drawn frame, so most checks rest on what a player would see rather than on the game's internal
// state.
class Player : public DesktopTest {
protected:
  // The options come by value, so forcing the memory store and silence leaves the caller's copy
  // alone, while settingsFile and settings pass through as given. The ASSERT needs a void function
  // and returns from this helper only, not from the test that called it.
  void startWith(const std::string& objects, GameOptions go) {
    scenes->addScene("test", Json::parse(R"({"objects": )" + objects + "}"), "test");
    go.memoryStore = true;
    go.audio = false;
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
    game->loadScene("test");
    step();
  }
  void key(SDL_Scancode k) {
    // A full press is down then up, so no key stays held for later steps. The event is zeroed,
    // which also leaves the repeat count at 0, as for a fresh press.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = k;
      push(e);
    }
  }
  // Columns of the rows [y0, y1) that hold a bright (text) pixel, and how far apart the outermost are.
  int brightSpan(int y0, int y1) {
    const auto px = pixels();
    // The bounds start crossed, so the first bright pixel sets both of them. Bright columns 40 to
    // 119 give 119 - 40 + 1 = 80, and with none hi stays at -1 and the span is 0.
    int lo = kSize.x, hi = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kSize.x; ++x)
        if (const glm::ivec3 p = pixel(px, x, y); p.x > 200 && p.y > 200 && p.z > 200) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return hi < 0 ? 0 : hi - lo + 1;
  }
};

const char* kPromptScene = R"([{"name": "Cam", "camera": {"fov": 60}},
  {"name": "startprompt", "position": [0.5, 0.5, 0], "scale": [0.5, 0.5, 1], "screen_text": "TAP TO START",
   "text_by_input": {"keyboard_mouse": "CLICK OR PRESS SPACE TO START", "controller": "PRESS A TO START"}}])";

TEST_F(Player, ThePromptIsWordedForTheInputInUse) {
  startWith(kPromptScene, {});
  const int keyboard = brightSpan(100, 140);
  save("player_prompt_keyboard");

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = finger.tfinger.y = 0.9f;
  push(finger);
  finger.type = SDL_FINGERUP;
  push(finger);
  step();
  const int touch = brightSpan(100, 140);
  save("player_prompt_touch");

  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  push(pad);
  step();
  const int controller = brightSpan(100, 140);
  save("player_prompt_controller");

  key(SDL_SCANCODE_LEFT);
  step();
  EXPECT_EQ(brightSpan(100, 140), keyboard);

  // "CLICK OR PRESS SPACE TO START", "TAP TO START", "PRESS A TO START"
  EXPECT_GT(keyboard, touch * 2);
  EXPECT_GT(controller, touch * 5 / 4);
  EXPECT_LT(controller, keyboard);
  // The game itself still has the scene's text.
  const World& w = game->engine().world();
  EXPECT_EQ(w.get(w.find("startprompt"))->text->text, "TAP TO START");
  // A text the game writes in its place reads the same for every input.
  TextLabel written = *w.get(w.find("startprompt"))->text;
  written.text = "GO";
  EXPECT_EQ(written.shown(InputKind::Controller), "GO");
}

// The play scene's start prompt is one the front-end words for the desktop.
TEST_F(Player, ThePlaySceneAsksADesktopPlayerToClick) {
  registerGameComponents(registry);
  scenes->loadGameAssets(VELORA_ASSETS_DIR);
  startWith("[]", {});
  game->loadScene("Game");
  step(2);
  const World& w = game->engine().world();
  std::vector<std::string> reworded;
  for (ObjectId id : game->engine().labelled())
    if (w.activeInScene(id) && w.get(id)->text->shown(InputKind::KeyboardMouse) != w.get(id)->text->text)
      reworded.push_back(w.get(id)->text->shown(InputKind::KeyboardMouse));
  EXPECT_EQ(reworded, std::vector<std::string>{"CLICK OR PRESS SPACE TO START"});
  save("player_game_prompt");
}

TEST_F(Player, F3ShowsTheFrameTimes) {
  startWith(kPromptScene, {});
  // The bottom-left corner: sky only.
  auto corner = [&] {
    const auto px = pixels();
    int panel = 0;
    for (int y = kSize.y - 60; y < kSize.y - 8; ++y)
      for (int x = 8; x < 150; ++x)
        if (const glm::ivec3 p = pixel(px, x, y); p.y > 200 && p.z > 200) ++panel; // white text, cyan bars
    return panel;
  };
  EXPECT_EQ(corner(), 0);
  key(SDL_SCANCODE_F3);
  step(30);
  EXPECT_TRUE(game->settings().options.frameTimes);
  EXPECT_GT(corner(), 200);
  save("player_frame_times");
  key(SDL_SCANCODE_F3);
  step();
  EXPECT_EQ(corner(), 0);
}

// The controls panel shows the volumes itself; a notice of one just changed
// does not cover it.
TEST_F(Player, NoNoticeCoversTheControlsPanel) {
  startWith(kPromptScene, {});
  key(SDL_SCANCODE_LEFTBRACKET); // music 90%, and its notice
  step(150);                     // long gone
  key(SDL_SCANCODE_F1);
  step();
  const std::vector<unsigned char> quiet = pixels();
  key(SDL_SCANCODE_RIGHTBRACKET);
  key(SDL_SCANCODE_LEFTBRACKET); // 90% again, just changed
  step();
  EXPECT_EQ(game->settings().options.musicVolume, 90);
  EXPECT_TRUE(pixels() == quiet);
  save("player_help_after_a_change");
}

TEST(FrameTimes, TextOfTheLastFrames) {
  FrameTimes t;
  EXPECT_EQ(t.text(), "FRAME -\nWORK -");
  t.add(1.0f / 60.0f, 0.002f);
  t.add(1.0f / 60.0f, 0.004f);
  EXPECT_EQ(t.text(), "FRAME 16.7 ms (60 FPS)\nWORK 3 ms, WORST 4 ms");
  // 120 new frames push out both earlier ones. Had the 4 ms frame stayed, the worst would still
  // read 4.
  for (int i = 0; i < 120; ++i) t.add(0.05f, 0.001f); // only the last 120 frames count
  EXPECT_EQ(t.text(), "FRAME 50 ms (20 FPS)\nWORK 1 ms, WORST 1 ms");
}

TEST(PlayerVolumes, MusicAndEffectsUnderTheMaster) {
  auto b = std::make_shared<ClipBank>();
  Clip music{std::vector<float>(100, 0.5f), 1.0f};
  music.music = true;
  b->add("sound/music_run", music);
  b->add("sound/coin", Clip{std::vector<float>(100, 0.25f), 1.0f});
  struct Case {
    float master, music, effects, want;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 0.75f},   {1.0f, 0.5f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.0f, 0.5f},
      {0.5f, 0.5f, 0.5f, 0.1875f}, {0.0f, 1.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Mixer m(b);
    m.play({1, 1}, "m", "sound/music_run", false);
    m.play({2, 1}, "c", "sound/coin", false);
    m.setMaster(c.master, false);
    m.setPlayerVolumes(c.music, c.effects);
    std::vector<float> out(20);
    m.mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], c.want) << c.master << " " << c.music << " " << c.effects;
  }
  // The game's music clips are music, its effects are not.
  const auto bank = sound::synthesiseClips();
  EXPECT_TRUE(bank->find("sound/music_menu")->music);
  EXPECT_TRUE(bank->find("sound/music_run")->music);
  EXPECT_FALSE(bank->find("sound/coin")->music);
}

TEST_F(Player, WhatThePlayerChangesIsKeptForTheNextStart) {
  const fs::path dir = fs::temp_directory_path() / "velora-player-test";
  fs::remove_all(dir);
  GameOptions go;
  go.settingsFile = (dir / kPlayerSettingsFile).string();
  go.settings.options.musicVolume = 50;
  startWith(kPromptScene, go);
  game->shutdown();
  EXPECT_FALSE(fs::exists(go.settingsFile)); // nothing changed, nothing written

  key(SDL_SCANCODE_RIGHTBRACKET);
  key(SDL_SCANCODE_MINUS);
  key(SDL_SCANCODE_MINUS);
  key(SDL_SCANCODE_F3);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_RESIZED;
  resized.window.data1 = 900;
  resized.window.data2 = 500;
  push(resized);
  step();
  save("player_volume_notice");
  for (int i = 0; i < 12; ++i) key(SDL_SCANCODE_EQUALS); // stops at 100
  step();
  key(SDL_SCANCODE_F1);
  step();
  save("player_help");
  game->shutdown();

  std::vector<std::string> problems;
  const PlayerSettings kept = readPlayerSettings(go.settingsFile, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(kept.options.musicVolume, 60);
  EXPECT_EQ(kept.options.effectsVolume, 100);
  EXPECT_TRUE(kept.options.frameTimes);
  EXPECT_EQ(kept.windowSize, glm::ivec2(900, 500));
  EXPECT_FALSE(kept.options.fullscreen);
  fs::remove_all(dir);
}

} // namespace
} // namespace velora::desktop::testing
