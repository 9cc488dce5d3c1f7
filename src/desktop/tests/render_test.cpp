// What the renderer draws, read back from the offscreen framebuffer, and that
// drawing and pointer picking agree on where things are.
#include <cstdlib>

#include "fixture.h"
#include "render/meshes.h"

namespace velora::desktop::testing {
namespace {

using Render = DesktopTest;
using namespace render;

const char* kCamera = R"({"name": "Cam", "camera": {"fov": 60}})";

TEST_F(Render, EmptySceneShowsTheSkyGradient) {
  start(std::string("[") + kCamera + "]");
  const auto px = pixels();
  const glm::ivec3 top = pixel(px, 5, 2), bottom = pixel(px, 5, kSize.y - 3);
  // Navy at the top, violet at the bottom.
  EXPECT_LT(top.x, 20);
  EXPECT_GT(top.z, top.x);
  EXPECT_GT(bottom.x, 45);
  EXPECT_GT(bottom.z, bottom.y);
  EXPECT_EQ(game->renderer().stats().drawCalls, 1);
  save("render_sky");
}

// A box where the camera looks, or off to one side: it is drawn at the pixel
// that a press must pick it from, whatever the camera's own rotation.
TEST_F(Render, DrawingAndPickingAgree) {
  struct Case {
    const char* camera;
    const char* box;
    glm::ivec2 drawnAt; // window pixel, from the top-left
    glm::ivec2 emptyAt; // a pixel where the sky shows
  } cases[] = {
      {R"([0, 0, 0])", R"([0, 0, 6])", {160, 120}, {20, 120}},
      {R"([0, 0, 0])", R"([2, 0, 6])", {228, 120}, {70, 120}},
      {R"([0, 0, 0])", R"([0, 1.5, 6])", {160, 68}, {160, 190}},
      {R"([0, 90, 0])", R"([6, 0, 0])", {160, 120}, {20, 120}}, // the camera turned to face +x
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    scenes = std::make_unique<SceneLibrary>(registry);
    counts = {};
    start(std::string(R"([{"name": "Cam", "camera": {"fov": 60}, "euler": )") + c.camera +
          R"(}, {"name": "box", "position": )" + c.box +
          R"(, "collider": {"box": [1, 1, 1]}, "renderer": {"mesh": "box", "color": [1, 0, 0, 1]},
             "components": [{"type": "probe"}]}])");
    const auto px = pixels();
    const glm::ivec3 hit = pixel(px, c.drawnAt.x, c.drawnAt.y);
    EXPECT_GT(hit.x, 100);
    EXPECT_LT(hit.y, 60);
    const glm::ivec3 sky = pixel(px, c.emptyAt.x, c.emptyAt.y);
    EXPECT_LT(sky.x, 90);
    if (n == 1) save("render_box_right");

    mouseButton(true, c.emptyAt);
    step();
    mouseButton(false, c.emptyAt);
    step();
    EXPECT_EQ(counts.presses, 0);
    mouseButton(true, c.drawnAt);
    step();
    EXPECT_EQ(counts.presses, 1);
    mouseButton(false, c.emptyAt); // the release goes to the pressed object, wherever the pointer is
    step();
    EXPECT_EQ(counts.releases, 1);
    game.reset();
    ++n;
  }
}

TEST_F(Render, LabelsDrawWhiteTextWithADarkOutline) {
  start(std::string("[") + kCamera + R"(, {"name": "t", "position": [0.5, 0.5, 0], "scale": [3, 3, 1],
        "screen_text": "HIT"}, {"name": "w", "position": [0, -1.2, 5], "text": "3D"}])");
  const auto px = pixels();
  int white = 0, dark = 0;
  for (int y = 60; y < 180; ++y)
    for (int x = 60; x < 260; ++x) {
      const glm::ivec3 p = pixel(px, x, y);
      if (p.x > 230 && p.y > 230 && p.z > 230) ++white;
      if (p.x < 25 && p.y < 25 && p.z < 40) ++dark;
    }
  EXPECT_GT(white, 800);
  EXPECT_GT(dark, 200); // the outline, darker than any of the sky
  EXPECT_EQ(game->renderer().stats().glyphs, 5);
  save("render_labels");
}

TEST_F(Render, TransparentObjectsBlendOverWhatIsBehind) {
  start(std::string("[") + kCamera + R"(,
        {"name": "back", "position": [0, 0, 10], "scale": [10, 10, 1], "renderer": {"mesh": "box", "color": [0, 0, 1, 1]}},
        {"name": "glass", "position": [0, 0, 5], "renderer": {"mesh": "quad", "color": [1, 0, 0, 0.5]}}])");
  const auto px = pixels();
  const glm::ivec3 mixed = pixel(px, 160, 120), behind = pixel(px, 160 + 60, 120);
  EXPECT_GT(mixed.x, 60);
  EXPECT_GT(mixed.z, 40);
  EXPECT_LT(behind.x, 20);
  EXPECT_GT(behind.z, 60);
  save("render_glass");
}

// The fog distances are the engine's render settings: a far box fades into
// the sky behind it the more, the nearer the fog starts.
TEST_F(Render, AShorterFogFadesAFarObjectIntoTheSky) {
  start(std::string("[") + kCamera + R"(, {"name": "far", "position": [0, 0, 40], "scale": [8, 8, 8],
        "renderer": {"mesh": "box", "color": [1, 0, 0, 1]}}])");
  auto distanceToSky = [&] {
    const auto px = pixels();
    const glm::ivec3 d = pixel(px, 160, 120) - pixel(px, 20, 120);
    return std::abs(d.x) + std::abs(d.y) + std::abs(d.z);
  };
  const int clear = distanceToSky();
  RenderSettings look{.fogStart = 10, .fogEnd = 50};
  game->engine().setRenderSettings(look);
  step();
  const int fogged = distanceToSky();
  save("render_fog");
  look.fogEnd = look.fogStart; // a hard edge: everything beyond it is sky
  game->engine().setRenderSettings(look);
  step();
  const int hidden = distanceToSky();
  EXPECT_GT(clear, 150);
  EXPECT_LT(fogged, clear / 2);
  EXPECT_GT(fogged, hidden);
  EXPECT_LT(hidden, 10);
}

// What is marked `front` (a panel, the HUD) is drawn over the course, however
// near the course comes: the exhaust or a wall between the camera and a
// panel does not cut it. Among themselves front objects hide by depth.
TEST_F(Render, TheFrontLayerIsDrawnOverEverythingElse) {
  start(std::string("[") + kCamera + R"(,
        {"name": "near", "position": [0, 0, 2], "renderer": {"mesh": "box", "color": [1, 0, 0, 1]}},
        {"name": "panel", "front": true, "position": [0, 0, 5], "scale": [2, 2, 1], "children": [
          {"name": "face", "renderer": {"mesh": "quad", "color": [0, 1, 0, 1]}},
          {"name": "knob", "position": [0, 0, 1], "scale": [0.1, 0.1, 0.1], "renderer": {"mesh": "box", "color": [0, 0, 1, 1]}},
          {"name": "caption", "position": [0, 0.3, -0.1], "scale": [0.3, 0.3, 1], "text": "OK"}]}])");
  const auto px = pixels();
  save("render_front");
  const glm::ivec3 centre = pixel(px, 160, 130), edge = pixel(px, 215, 120);
  EXPECT_GT(centre.y, 100) << "the panel's face, over the nearer box";
  EXPECT_LT(centre.x, 60);
  EXPECT_LT(centre.z, 100) << "and over the knob behind it";
  EXPECT_GT(edge.x, 100) << "the box still shows beside the panel";
  int white = 0;
  for (int y = 80; y < 110; ++y)
    for (int x = 130; x < 190; ++x)
      if (const glm::ivec3 p = pixel(px, x, y); std::min({p.x, p.y, p.z}) > 200) ++white;
  EXPECT_GT(white, 30) << "its caption on top";
}

// A screen held upright sees across what a 4:3 screen sees, and more above
// and below; what is drawn at a pixel is still what a press there picks.
struct Upright : DesktopTest {
  static constexpr glm::ivec2 kUpright{180, 400};
  glm::ivec2 windowSize() const override { return kUpright; }
};

TEST_F(Upright, TheViewWidensUpAndDownAndPickingFollows) {
  // At 6 units a 4:3 screen sees 4.6 units to either side: the box at 4
  // would be off a screen this narrow at the same height of view.
  start(std::string("[") + kCamera + R"(, {"name": "box", "position": [4, 0, 6], "scale": [0.8, 0.8, 0.8],
        "collider": {"box": [1, 1, 1]}, "renderer": {"mesh": "box", "color": [1, 0, 0, 1]},
        "components": [{"type": "probe"}]}])");
  const glm::ivec2 at = pixelOf(game->engine(), "box", window.drawable());
  EXPECT_GT(at.x, kUpright.x * 3 / 4);
  EXPECT_LT(at.x, kUpright.x);
  EXPECT_GT(pixel(pixels(), at.x, at.y).x, 100);
  save("render_upright");
  mouseButton(true, at);
  step();
  EXPECT_EQ(counts.presses, 1);
}

// The back faces of closed meshes are culled: every face must point out, and
// what is seen from inside, mirrored or flat must still be drawn.
TEST(Meshes, ClosedMeshesHaveEveryFaceWoundOutwards) {
  for (const std::string& name : meshNames()) {
    SCOPED_TRACE(name);
    const MeshData m = *buildMesh(name);
    if (!m.closed) continue;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                   &c = m.vertices[m.indices[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(face) > 1e-6f) { // not one of the slivers at a pole
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << i / 3;
      }
    }
  }
  EXPECT_FALSE(buildMesh("quad")->closed);
  EXPECT_FALSE(buildMesh("plane")->closed);
}

TEST_F(Render, FacesSeenFromInsideMirroredOrFromBehindAreDrawn) {
  const char* cases[] = {
      R"({"name": "around", "scale": [20, 20, 20], "renderer": {"mesh": "box", "color": [1, 0, 0, 1]}})",
      R"({"name": "mirrored", "position": [0, 0, 6], "scale": [-1, 1, 1],
          "renderer": {"mesh": "box", "color": [1, 0, 0, 1]}})",
      R"({"name": "behind", "position": [0, 0, 6], "euler": [0, 180, 0],
          "renderer": {"mesh": "quad", "color": [1, 0, 0, 1]}})",
      R"({"name": "below", "position": [0, 0, 6], "scale": [0.2, 1, 0.2], "euler": [90, 0, 0],
          "renderer": {"mesh": "plane", "color": [1, 0, 0, 1]}})",
  };
  for (const char* object : cases) {
    SCOPED_TRACE(object);
    scenes = std::make_unique<SceneLibrary>(registry);
    start(std::string("[") + kCamera + ", " + object + "]");
    const glm::ivec3 p = pixel(pixels(), 160, 120);
    EXPECT_GT(p.x, 100);
    EXPECT_LT(p.y, 60);
    game.reset();
  }
}

TEST_F(Render, RepeatedMeshesAreOneDrawEach) {
  std::string objects = std::string("[") + kCamera;
  for (int i = 0; i < 300; ++i)
    objects += R"(, {"name": "b", "position": [)" + std::to_string(i % 20 - 10) + ", " +
               std::to_string(i / 20 - 7) + R"(, 30], "renderer": {"mesh": ")" + (i % 3 ? "box" : "sphere") +
               R"("}})";
  start(objects + "]");
  // The sky, one draw for the boxes and one for the spheres.
  EXPECT_EQ(game->renderer().stats().drawCalls, 3);
  EXPECT_EQ(game->renderer().stats().instances, 300);
}

// A context taken back (a browser's lost WebGL context) leaves nothing the
// renderer made: forgotten and made again, it draws the very same frame, its
// meshes, labels and overlay.
TEST_F(Render, MadeAgainAfterALostContextItDrawsTheSameFrame) {
  start(std::string("[") + kCamera + R"(, {"name": "box", "position": [0, 0, 6],
        "renderer": {"mesh": "box", "color": [1, 0, 0, 1]}},
        {"name": "t", "position": [0.5, 0.8, 0], "scale": [2, 2, 1], "screen_text": "HIT"}])");
  game->ads().showBanner("unit", AdSize::SmartBanner, AdPosition::Top, 0, "defaultBanner");
  step();
  const auto before = pixels();
  game->renderer().forgetContext();
  std::string error;
  ASSERT_TRUE(game->renderer().init(error)) << error;
  step();
  EXPECT_EQ(pixels(), before);
}

TEST_F(Render, AFullScreenAdCoversTheGameUntilClosed) {
  start(std::string("[") + kCamera + R"(, {"name": "box", "position": [0, 0, 6],
        "renderer": {"mesh": "box", "color": [1, 0, 0, 1]}}])");
  client::SimulatedAds& ads = game->ads();
  ads.loadInterstitial("unit");
  ads.showBanner("unit", AdSize::SmartBanner, AdPosition::Top, 0, "defaultBanner");
  for (int i = 0; i < 100 && !ads.interstitialReady(); ++i) step();
  ads.showInterstitial();
  step();
  save("render_interstitial");
  EXPECT_LT(pixel(pixels(), 160, 150).x, 100); // the red box is hidden
  // A press away from the close button does nothing, nor reaches the game.
  mouseButton(true, {160, 120});
  step();
  EXPECT_TRUE(ads.fullScreen());
  const client::Rect x = client::SimulatedAds::closeButton(window.drawable());
  const glm::vec2 c = (x.min + x.max) * 0.5f;
  mouseButton(true, {static_cast<int>(c.x), kSize.y - static_cast<int>(c.y)});
  step();
  EXPECT_FALSE(ads.fullScreen());
  const auto px = pixels();
  save("render_banner");
  EXPECT_GT(pixel(px, 160, 120).x, 100);
  const glm::ivec3 banner = pixel(px, 6, 6); // the top banner's light face
  EXPECT_GT(banner.y, 180);
  ads.removeBanner("defaultBanner");
  step();
  EXPECT_LT(pixel(pixels(), 6, 6).y, 60);
}

} // namespace
} // namespace velora::desktop::testing
