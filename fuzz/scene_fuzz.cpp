// Fuzz target: a scene file. The text is read as the scene loader reads a file
// of assets/scenes (and, on its own, as a file of assets/resources), then the
// scene is loaded and runs for a few frames. A scene error is a clean refusal;
// anything else (a crash, a sanitizer report, an exception of another kind) is
// a finding.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velora;
  SceneLibrary& scenes = fuzz::gameScenes();
  Json json;
  try {
    json = parseJson(fuzz::text(data, size));
  } catch (const JsonError&) {
    return 0;
  }
  try {
    SceneLibrary(fuzz::gameRegistry()).addResource("fuzz", json, "fuzz.json");
  } catch (const JsonError&) {
  }
  try {
    scenes.addScene("fuzz", json, "fuzz.json");
  } catch (const JsonError&) {
    return 0;
  }
  fuzz::runScene(scenes, "fuzz");
  return 0;
}
