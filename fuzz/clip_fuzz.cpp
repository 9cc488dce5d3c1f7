// Fuzz target: an animator description with clips (docs/ANIMATION.md), read
// as the scene loader reads it, then stepped on an object with two generations
// of children for a few frames.
#include "fuzz/harness.h"
#include "platform/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velora;
  const ComponentRegistry& registry = fuzz::gameRegistry();
  Json animator;
  try {
    animator = parseJson(fuzz::text(data, size));
    parseAnimator(animator, "fuzz.json", &registry);
  } catch (const JsonError&) {
    return 0;
  }
  const Json child = {{"name", "b"}, {"renderer", {{"mesh", "cube"}}}};
  const Json object = {
      {"name", "a"},
      {"animator", animator},
      {"renderer", {{"mesh", "cube"}}},
      {"children", Json::array({{{"name", "a"}, {"children", Json::array({child})}}, child})}};
  SceneLibrary scenes(registry);
  scenes.addScene("fuzz", Json{{"objects", Json::array({object})}}, "fuzz.json");
  fuzz::runScene(scenes, "fuzz");
  return 0;
}
