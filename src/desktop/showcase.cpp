/*
 * Builds a scene description in code as one Json tree and either returns it or registers it with a
 * SceneLibrary. A private builder appends object definitions to an array, working out the repeated
 * ones from a loop index, and a small helper supplies the animator that the simply turning objects
 * share. Both entry points run the builder anew, so each result is a separate tree and no state is
 * kept between calls.
 */
#include "desktop/showcase.h"

namespace velora::desktop {

namespace {

// Makes an animator with a single clip. The clip's rate refers by name to the float declared
// beside it, so the two "anispeed" strings must change together. The extra braces around the clip
// make "clips" a list of one rather than an object.
Json spinning(const char* clip, Json rotate) {
  return {{"floats", {{"anispeed", 1}}},
          {"clips", {{{"name", clip}, {"rate", "anispeed"}, {"rotate", rotate}}}}};
}

Json showcase() {
  // Starts as an explicit array, so every push_back appends one object definition and the objects
  // keep the order below.
  Json objects = Json::array();
  // The camera stands at z -12, and the top-level objects are placed at z 0 or beyond: glass and
  // button at 0, jets at 2, pickups at 8, title at 10, rings from 20.
  objects.push_back(
      {{"name", "Cam"}, {"position", {0, 3, -12}}, {"euler", {8, 0, 0}}, {"camera", {{"fov", 60}}}});
  // The course: a scrolling floor and spinning rings.
  objects.push_back({{"name", "floor"},
                     {"position", {0, -2.5, 60}},
                     {"scale", {3, 1, 16}},
                     {"renderer", {{"mesh", "plane"}, {"color", {0.22, 0.18, 0.5, 1}}}},
                     {"animator",
                      {{"floats", {{"anispeed", 1}}},
                       {"clips", {{{"name", "scroll"}, {"rate", "anispeed"}, {"scroll", {0, -0.6}}}}}}}});
  // Rings stand 22 apart and turn faster the further out they are: i = 0 is at z 20 with a
  // rotation of 25, i = 7 at z 174 with 60.
  for (int i = 0; i < 8; ++i)
    objects.push_back({{"name", "ring"},
                       {"position", {0, 1.5, 20 + 22 * i}},
                       {"scale", {9, 9, 9}},
                       {"renderer", {{"mesh", "ring"}, {"color", {0.2, 0.85, 1.0, 1}}}},
                       {"animator", spinning("spin", {0, 0, 25 + 5 * i})}});
  // Drifting obstacles.
  const float colors[4][4] = {
      {1, 0.2f, 0.3f, 1}, {1, 0.55f, 0.1f, 1}, {0.6f, 0.2f, 1, 1}, {0.2f, 1, 0.5f, 1}};
  // Side, distance from the centre and height cycle with periods 2, 3 and 4, so no two of the 12
  // blocks share the same combination. For i = 1 the position is x 3.5, y 0, z 42; for i = 2 it is
  // x -4.5, y 1, z 54.
  for (int i = 0; i < 12; ++i) {
    const float* c = colors[i % 4];
    // The colour to drift towards is the next row, wrapping from the last to the first. The keys
    // at 0 and 4 both hold the block's own colour, so a repeat of the 4-long clip starts on the
    // colour it ended with.
    const float* n = colors[(i + 1) % 4];
    objects.push_back({{"name", "block"},
                       {"tag", "obstacle"},
                       {"position", {(i % 2 ? 1 : -1) * (2.5 + (i % 3)), -1 + (i % 4), 30 + 12 * i}},
                       {"scale", {2, 2, 2}},
                       {"collider", {{"box", {1, 1, 1}}}},
                       {"renderer", {{"mesh", "box"}, {"color", {c[0], c[1], c[2], c[3]}}}},
                       {"animator",
                        {{"clips",
                          {{{"name", "drift"},
                            {"length", 4},
                            {"keys",
                             {{{"at", 0}, {"color", {c[0], c[1], c[2], 1}}},
                              {{"at", 2}, {"color", {n[0], n[1], n[2], 1}}},
                              {{"at", 4}, {"color", {c[0], c[1], c[2], 1}}}}}},
                           {{"name", "tumble"}, {"rotate", {20, 30, 0}}}}}}}});
  }
  // The hangar line-up: the ten jets.
  for (int i = 0; i < 10; ++i)
    objects.push_back({{"name", "jet" + std::to_string(i)},
                       {"position", {-9 + 2 * i, -0.6, 2}},
                       {"euler", {0, 200, 0}},
                       {"scale", {0.7, 0.7, 0.7}},
                       {"renderer", {{"mesh", "jet" + std::to_string(i)}}},
                       {"animator", spinning("turn", {0, 30, 0})}});
  // Pickups: coins, a star, a battery, a magnet, a boost.
  for (int i = 0; i < 5; ++i)
    objects.push_back({{"name", "coin"},
                       {"position", {-3 + 1.5 * i, 2.2, 8}},
                       {"renderer", {{"mesh", "coin"}, {"color", {1, 0.8, 0.15, 1}}}},
                       {"animator", spinning("spin", {0, 180, 0})}});
  objects.push_back({{"name", "star"},
                     {"position", {5, 2.2, 8}},
                     {"renderer", {{"mesh", "star"}, {"color", {1, 0.97, 0.85, 1}}}},
                     {"animator", spinning("spin", {0, 90, 0})}});
  objects.push_back({{"name", "battery"},
                     {"position", {-5.5, 2.2, 8}},
                     {"scale", {0.5, 0.4, 0.5}},
                     {"renderer", {{"mesh", "cylinder"}, {"color", {0.2, 1, 0.3, 1}}}},
                     {"animator", spinning("spin", {0, 90, 0})}});
  objects.push_back({{"name", "boost"},
                     {"position", {7, 2.2, 8}},
                     {"renderer", {{"mesh", "sphere"}, {"color", {0.1, 0.95, 1, 1}}}}});
  // Glass: a transparent panel in front of the line-up.
  objects.push_back({{"name", "glass"},
                     {"position", {-5, 0.5, 0}},
                     {"scale", {3, 2, 0.1}},
                     {"renderer", {{"mesh", "box"}, {"color", {0.4, 0.8, 1, 0.35}}}}});
  // A menu button with its label on the face.
  objects.push_back(
      {{"name", "playbutton"},
       {"position", {5, 0.5, 0}},
       {"scale", {3, 1.1, 0.4}},
       {"collider", {{"box", {1, 1, 1}}}},
       {"renderer", {{"mesh", "button"}, {"color", {0.95, 0.3, 0.45, 1}}}},
       {"children",
        {{{"name", "label"}, {"position", {0, 0, -0.6}}, {"scale", {0.25, 0.7, 1}}, {"text", "PLAY"}}}}});
  objects.push_back(
      {{"name", "title"}, {"position", {0, 5.8, 10}}, {"scale", {2, 2, 2}}, {"text", "VELORA"}});
  // The screen_text objects from here on keep x and y between 0 and 1, unlike the title above,
  // which is placed in scene coordinates.
  objects.push_back({{"name", "score"}, {"position", {0.02, 0.97, 0}}, {"screen_text", "123456"}});
  objects.push_back({{"name", "coins"}, {"position", {0.98, 0.97, 0}}, {"screen_text", "42"}});
  objects.push_back({{"name", "caption"}, {"position", {0.5, 0.97, 0}}, {"screen_text", "SHOWCASE"}});
  objects.push_back({{"name", "hint"},
                     {"position", {0.02, 0.03, 0}},
                     {"scale", {0.6, 0.6, 1}},
                     {"screen_text", "F1: controls"}});
  return {{"objects", objects}};
}

} // namespace

Json showcaseScene() { return showcase(); }

void addShowcase(SceneLibrary& scenes) {
  scenes.addScene(kShowcaseScene, showcase(), "built-in showcase scene");
}

} // namespace velora::desktop
