// A scene file with a wrong value of every kind is refused with a message that
// names the place and what is wrong, never a crash: the game's own component
// types, one object per case.
#include <gtest/gtest.h>

#include <string>

#include "components.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace velora {
namespace {

// One refused scene with the whole message its refusal must carry. The text is compared in full,
// not searched for a part, so rewording a message in the loader means changing its case here too.
struct Case {
  // Has to be well-formed JSON. Each case is about a value that is wrong for a scene, not about
  // broken syntax, which parseJson would meet before addScene is reached.
  const char* scene;
  // The place is written as keys joined by dots, with array indexes from 0: a string as the third
  // number of the first object's position gives "scene.objects[0].position[2]". The leading
  // "scene" is the last argument of addScene, not the name "S" under which the scene would be
  // kept.
  const char* message; // where: problem
};

// `O(...)` is one object in the scene; the place of its keys starts "scene.objects[0]".
#define O(...) "{\"objects\": [{" __VA_ARGS__ "}]}"
// An unknown key is blamed on the key itself, a missing one on the object that lacks it: "colour"
// gives "scene.objects[0].colour", but no name gives "scene.objects[0]". A reference can fail in
// two ways, by type (lock is 5) or by naming nothing in the scene (lock is "nobody"), and the
// messages differ. The number 1e39 is valid JSON and fits a double, but lies above the largest
// float, about 3.4e38, so it is refused instead of becoming infinity.
const Case kCases[] = {
    {"[]", "scene: expected an object"},
    {"{\"object\": []}", "scene.object: unknown key"},
    {"{\"objects\": {}}", "scene.objects: expected an array"},
    {"{\"objects\": [3]}", "scene.objects[0]: expected an object"},
    {O("\"tag\": \"x\""), "scene.objects[0]: needs \"name\""},
    {O("\"name\": \"\""), "scene.objects[0].name: expected a non-empty string"},
    {O("\"name\": \"a\", \"colour\": 1"), "scene.objects[0].colour: unknown key"},
    {O("\"name\": \"a\", \"tag\": 7"), "scene.objects[0].tag: expected a non-empty string"},
    {O("\"name\": \"a\", \"active\": \"yes\""), "scene.objects[0].active: expected true or false"},
    {O("\"name\": \"a\", \"position\": [1, 2]"), "scene.objects[0].position: expected [x, y, z]"},
    {O("\"name\": \"a\", \"position\": [1, 2, \"3\"]"), "scene.objects[0].position[2]: expected a number"},
    {O("\"name\": \"a\", \"euler\": [1e39, 0, 0]"),
     "scene.objects[0].euler[0]: number out of the range of a 32-bit float"},
    {O("\"name\": \"a\", \"scale\": null"), "scene.objects[0].scale: expected [x, y, z]"},
    {O("\"name\": \"a\", \"collider\": {}"),
     "scene.objects[0].collider: a collider has either \"box\" or \"sphere\""},
    {O("\"name\": \"a\", \"collider\": {\"box\": [1, 1, 1], \"sphere\": 1}"),
     "scene.objects[0].collider: a collider has either \"box\" or \"sphere\""},
    {O("\"name\": \"a\", \"collider\": {\"sphere\": \"big\"}"),
     "scene.objects[0].collider.sphere: expected a number"},
    {O("\"name\": \"a\", \"collider\": {\"box\": [1, 1, 1], \"center\": 0}"),
     "scene.objects[0].collider.center: expected [x, y, z]"},
    {O("\"name\": \"a\", \"collider\": {\"box\": [1, 1, 1], \"enabled\": 1}"),
     "scene.objects[0].collider.enabled: expected true or false"},
    {O("\"name\": \"a\", \"renderer\": {\"mesh\": \"\"}"),
     "scene.objects[0].renderer.mesh: expected a non-empty string"},
    {O("\"name\": \"a\", \"renderer\": {\"color\": [1, 1, 1]}"),
     "scene.objects[0].renderer.color: expected [r, g, b, a]"},
    {O("\"name\": \"a\", \"renderer\": {\"texture_offset\": [0, 0, 0]}"),
     "scene.objects[0].renderer.texture_offset: expected [u, v]"},
    {O("\"name\": \"a\", \"text\": 5"), "scene.objects[0].text: expected a string"},
    {O("\"name\": \"a\", \"text\": \"x\", \"screen_text\": \"y\""),
     "scene.objects[0]: an object has one text label"},
    {O("\"name\": \"a\", \"animator\": 1"), "scene.objects[0].animator: expected true or an object"},
    {O("\"name\": \"a\", \"animator\": {\"clips\": [{\"name\": \"c\"}]}"),
     "scene.objects[0].animator.clips[0]: a clip needs something to do (move, rotate, grow, scroll, on/off, "
     "keys or "
     "events)"},
    {O("\"name\": \"a\", \"animator\": {\"clips\": [{\"name\": \"c\", \"events\": [{\"at\": 1, \"call\": "
       "\"buyjet.fly\"}]}]}"),
     "scene.objects[0].animator.clips[0].events[0].call: component \"buyjet\" has no operation \"fly\""},
    {O("\"name\": \"a\", \"audio\": \"yes\""), "scene.objects[0].audio: expected true or false"},
    {O("\"name\": \"a\", \"rigidbody\": {\"mass\": \"heavy\"}"),
     "scene.objects[0].rigidbody.mass: expected a number"},
    {O("\"name\": \"a\", \"rigidbody\": {\"spin\": 1}"), "scene.objects[0].rigidbody.spin: unknown key"},
    {O("\"name\": \"a\", \"camera\": {\"fov\": [60]}"), "scene.objects[0].camera.fov: expected a number"},
    {O("\"name\": \"a\", \"components\": {}"), "scene.objects[0].components: expected an array"},
    {O("\"name\": \"a\", \"components\": [{}]"), "scene.objects[0].components[0]: needs \"type\""},
    {O("\"name\": \"a\", \"components\": [{\"type\": \"nosuch\"}]"),
     "scene.objects[0].components[0].type: unknown component \"nosuch\""},
    {O("\"name\": \"a\", \"components\": [{\"type\": \"buyjet\", \"price\": 1}]"),
     "scene.objects[0].components[0].price: unknown field of component \"buyjet\""},
    {O("\"name\": \"a\", \"components\": [{\"type\": \"buyjet\", \"plain1cost\": \"cheap\"}]"),
     "scene.objects[0].components[0].plain1cost: expected a number, got \"cheap\""},
    {O("\"name\": \"a\", \"components\": [{\"type\": \"buyjet\", \"lock\": 5}]"),
     "scene.objects[0].components[0].lock: expected an object's name or null, got 5"},
    {O("\"name\": \"a\", \"components\": [{\"type\": \"buyjet\", \"lock\": \"nobody\"}]"),
     "scene.objects[0].components[0].lock: no object named \"nobody\" in this scene"},
    {O("\"name\": \"a\", \"components\": [{\"type\": \"gameonn\", \"cubee\": \"nothing\"}]"),
     "scene.objects[0].components[0].cubee: no template named \"nothing\""},
    {O("\"name\": \"a\", \"components\": [{\"type\": \"selectplayer1\", \"Ship\": \"a\"}]"),
     "scene.objects[0].components[0].Ship: expected an array of an object's name or null, got \"a\""},
    {O("\"name\": \"a\", \"children\": {\"name\": \"b\"}"), "scene.objects[0].children: expected an array"},
    {O("\"name\": \"a\", \"children\": [{\"name\": \"b\", \"scale\": [1, 1, true]}]"),
     "scene.objects[0].children[0].scale[2]: expected a number"},
    {"{\"templates\": [{\"name\": \"t\", \"active\": 0}]}",
     "scene.templates[0].active: expected true or false"},
};
#undef O

TEST(SceneValues, EveryWrongValueIsRefusedNamingItsPlace) {
  ComponentRegistry registry;
  // Has to come before the scenes are read: with no types registered, a case about a field of
  // "buyjet" would stop at the unknown type and never reach the field.
  registerGameComponents(registry);
  SceneLibrary scenes(registry);
  // One library serves all cases, so a refusal must also leave it fit to read the next scene.
  // SCOPED_TRACE adds the scene's text to a failure, which tells the cases apart.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scene);
    try {
      scenes.addScene("S", parseJson(c.scene), "scene");
      // Reached only when addScene returns normally. It records a failure and lets the loop go on,
      // so one run shows every scene that was wrongly accepted.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      // Only a SceneError counts as a refusal. An exception of another type leaves the loop and
      // fails the test, even if its text would match.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Every case used the name "S", so one lookup after the loop covers them all.
  EXPECT_EQ(scenes.scene("S"), nullptr) << "no refused scene is kept";
}

} // namespace
} // namespace velora
