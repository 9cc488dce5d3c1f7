#pragma once
// The class-level fields through which the components talk: one struct per
// component class, gathered in ClassFields as a member named like the class.
// Each engine owns one (Engine::state(), Component::state()), so a component
// reads state().gameonn.gamerun, and two engines never share a field.
//
// VELORA_CLASS_FIELDS is the only list: each entry is a class and its fields as
// (type, name, initial value). The structs, ClassFields and the table of
// fields by "CLASS.FIELD" are all made from it.

#define VELORA_CLASS_FIELDS(X)                                                                               \
  /* Run control. */                                                                                         \
  X(gameonn, (bool, gameonn, true), (bool, gamerun, false), (float, newconlt, 0), (float, cammode, 0))       \
  X(gamestart, (float, speed, 0), (bool, vrmode, false))                                                     \
  X(wave, (float, wave, 0))                                                                                  \
  X(score, (float, score, 0), (float, coins, 0), (float, distance, 0), (bool, gamecontinue, false))          \
  X(playlife, (float, playlife, 0), (bool, adbattery, false))                                                \
  X(continueplaying, (float, needcoins, 1000), (float, attempts, 1))                                         \
  X(time, (float, tTime, 0))                                                                                 \
  /* Pickups, vehicle, course and camera. */                                                                 \
  X(power, (float, poweron, 0))                                                                              \
  X(Player, (float, player_speed, 50))                                                                       \
  X(roll3, (float, rollz, 0))                                                                                \
  X(rollonpress, (float, joycontrol, 0))                                                                     \
  X(rollonpress1, (float, joycontrol, 0))                                                                    \
  X(gyrocontrol, (float, jetspeed, 5))                                                                       \
  X(camshake, (bool, camshake, false))                                                                       \
  X(createblocks1, (float, obstim, 0))                                                                       \
  /* Menus, overlays, hangar, audio and ads. */                                                              \
  X(playmode, (float, playmode, 0))                                                                          \
  X(playvr, (bool, vr, false))                                                                               \
  X(controlscreen, (bool, crtscreen, false))                                                                 \
  X(pausescreen, (bool, pausescreen, false))                                                                 \
  X(gameover, (bool, gameoverscreen, false))                                                                 \
  X(finishscreen, (bool, finishscreen, false))                                                               \
  X(selectplayer, (float, playernum, 1))                                                                     \
  X(selectplayer1, (float, playernummain, 1))                                                                \
  X(soundcontrol, (float, startsound, 0))                                                                    \
  X(soundloop, (float, destroysound2, 0))                                                                    \
  X(admobA, (int, show_ads, 0), (int, show_lim, 2))                                                          \
  X(fullscreen1, (int, add_count, 0))                                                                        \
  X(video2, (int, ad_count, 0))                                                                              \
  /* The daily run. */                                                                                       \
  X(dailysubmit, (bool, asked, false))

#include "platform/reflect.h"

namespace velora::state {

#define VELORA_STATE_MEMBER(type, name, initial) type name = initial;
#define VELORA_STATE_VISIT(type, name, initial) visit(#name, &Self::name);
#define VELORA_STATE_APPLY_MEMBER(field) VELORA_STATE_MEMBER field
#define VELORA_STATE_APPLY_VISIT(field) VELORA_STATE_VISIT field
#define VELORA_STATE_CLASS(cls, ...)                                                                         \
  struct cls##_class {                                                                                       \
    using Self = cls##_class;                                                                                \
    VELORA_FOR_EACH(VELORA_STATE_APPLY_MEMBER, __VA_ARGS__)                                                  \
    /* visit(name, pointer to member) for each field, in declaration order */                                \
    template <class F> static void forEachField(F&& visit) {                                                 \
      VELORA_FOR_EACH(VELORA_STATE_APPLY_VISIT, __VA_ARGS__)                                                 \
    }                                                                                                        \
  };
VELORA_CLASS_FIELDS(VELORA_STATE_CLASS)
#undef VELORA_STATE_CLASS

// Every class's fields, a member named like the class. A new one holds the
// initial values: class-level initialisation is making a new one, which each
// engine does when it starts.
struct ClassFields {
#define VELORA_STATE_CLASS_MEMBER(cls, ...) cls##_class cls;
  VELORA_CLASS_FIELDS(VELORA_STATE_CLASS_MEMBER)
#undef VELORA_STATE_CLASS_MEMBER
};

#undef VELORA_STATE_APPLY_VISIT
#undef VELORA_STATE_APPLY_MEMBER
#undef VELORA_STATE_VISIT
#undef VELORA_STATE_MEMBER

} // namespace velora::state
