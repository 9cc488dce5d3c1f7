#include "state/registry.h"

#include "state/fields.h"

namespace velora::state {

void resetClassFields() {
  gameonn = {};
  gamestart = {};
  wave = {};
  score = {};
  playlife = {};
  continueplaying = {};
  time = {};
  power = {};
  Player = {};
  roll3 = {};
  rollonpress = {};
  rollonpress1 = {};
  gyrocontrol = {};
  camshake = {};
  createblocks1 = {};
  playmode = {};
  playvr = {};
  controlscreen = {};
  pausescreen = {};
  gameover = {};
  finishscreen = {};
  selectplayer = {};
  selectplayer1 = {};
  soundcontrol = {};
  soundloop = {};
  admobA = {};
  fullscreen1 = {};
  video2 = {};
}

const std::vector<ClassField>& classFields() {
#define FIELD(cls, f)                                                                                        \
  ClassField { #cls "." #f, &cls.f }
  static const std::vector<ClassField> table = {
      FIELD(gameonn, gameonn),
      FIELD(gameonn, gamerun),
      FIELD(gamestart, speed),
      FIELD(gamestart, vrmode),
      FIELD(wave, wave),
      FIELD(score, score),
      FIELD(score, coins),
      FIELD(score, distance),
      FIELD(score, gamecontinue),
      FIELD(playlife, playlife),
      FIELD(playlife, adbattery),
      FIELD(continueplaying, needcoins),
      FIELD(continueplaying, attempts),
      FIELD(time, tTime),
      FIELD(power, poweron),
      FIELD(Player, player_speed),
      FIELD(roll3, rollz),
      FIELD(rollonpress, joycontrol),
      FIELD(rollonpress1, joycontrol),
      FIELD(gameonn, newconlt),
      FIELD(gyrocontrol, jetspeed),
      FIELD(gameonn, cammode),
      FIELD(camshake, camshake),
      FIELD(createblocks1, obstim),
      FIELD(playmode, playmode),
      FIELD(playvr, vr),
      FIELD(controlscreen, crtscreen),
      FIELD(pausescreen, pausescreen),
      FIELD(gameover, gameoverscreen),
      FIELD(finishscreen, finishscreen),
      FIELD(selectplayer, playernum),
      FIELD(selectplayer1, playernummain),
      FIELD(soundcontrol, startsound),
      FIELD(soundloop, destroysound2),
      FIELD(admobA, show_ads),
      FIELD(admobA, show_lim),
      FIELD(fullscreen1, add_count),
      FIELD(video2, ad_count),
  };
#undef FIELD
  return table;
}

const ClassField* findClassField(const std::string& name) {
  for (const ClassField& f : classFields())
    if (f.name == name) return &f;
  return nullptr;
}

} // namespace velora::state
