#pragma once
// The class-level fields through which the components talk: one struct per
// component class, with one instance named like the class (state::gameonn.gamerun).
// Initial values are the member initialisers; resetClassFields() restores them.

namespace velora::state {

// Run control.
struct gameonn_class {
  bool gameonn = true;
  bool gamerun = false;
  float cammode = 0;
  float newconlt = 0;
};
inline gameonn_class gameonn;

struct gamestart_class {
  float speed = 0;
  bool vrmode = false;
};
inline gamestart_class gamestart;

struct wave_class {
  float wave = 0;
};
inline wave_class wave;

struct score_class {
  float score = 0;
  float coins = 0;
  float distance = 0;
  bool gamecontinue = false;
};
inline score_class score;

struct playlife_class {
  float playlife = 0;
  bool adbattery = false;
};
inline playlife_class playlife;

struct continueplaying_class {
  float needcoins = 1000;
  float attempts = 1;
};
inline continueplaying_class continueplaying;

struct time_class {
  float tTime = 0;
};
inline time_class time;

// Pickups, vehicle, course and camera.
struct power_class {
  float poweron = 0;
};
inline power_class power;

struct Player_class {
  float player_speed = 50;
};
inline Player_class Player;

struct roll3_class {
  float rollz = 0;
};
inline roll3_class roll3;

struct rollonpress_class {
  float joycontrol = 0;
};
inline rollonpress_class rollonpress;

struct rollonpress1_class {
  float joycontrol = 0;
};
inline rollonpress1_class rollonpress1;

struct gyrocontrol_class {
  float jetspeed = 5;
};
inline gyrocontrol_class gyrocontrol;

struct camshake_class {
  bool camshake = false;
};
inline camshake_class camshake;

struct createblocks1_class {
  float obstim = 0;
};
inline createblocks1_class createblocks1;

// Menus, overlays, hangar, audio and ads.
struct playmode_class {
  float playmode = 0;
};
inline playmode_class playmode;

struct playvr_class {
  bool vr = false;
};
inline playvr_class playvr;

struct controlscreen_class {
  bool crtscreen = false;
};
inline controlscreen_class controlscreen;

struct pausescreen_class {
  bool pausescreen = false;
};
inline pausescreen_class pausescreen;

struct gameover_class {
  bool gameoverscreen = false;
};
inline gameover_class gameover;

struct finishscreen_class {
  bool finishscreen = false;
};
inline finishscreen_class finishscreen;

struct selectplayer_class {
  float playernum = 1;
};
inline selectplayer_class selectplayer;

struct selectplayer1_class {
  float playernummain = 1;
};
inline selectplayer1_class selectplayer1;

struct soundcontrol_class {
  float startsound = 0;
};
inline soundcontrol_class soundcontrol;

struct soundloop_class {
  float destroysound2 = 0;
};
inline soundloop_class soundloop;

struct admobA_class {
  int show_ads = 0;
  int show_lim = 2;
};
inline admobA_class admobA;

struct fullscreen1_class {
  int add_count = 0;
};
inline fullscreen1_class fullscreen1;

struct video2_class {
  int ad_count = 0;
};
inline video2_class video2;

// Class-level initialisation: every field back to its initial value.
void resetClassFields();

} // namespace velora::state
