#pragma once
// The OpenGL 3.3 renderer: draws every object with an enabled renderer in its
// mesh, colour and scrolling procedural texture, lit by one light, fogged into
// the navy-to-violet sky over the distances of the engine's RenderSettings;
// repeated meshes are drawn instanced, transparent objects blended after the
// opaque ones, back to front, then the 3D labels. Objects marked `front` (and
// their children: the HUD, the panels) are drawn the same way after that, in
// front of everything else. Then the screen labels (placed and sized as
// platform/screen.h says), then a 2D overlay
// (the ad simulator) in pixels. It knows no game rule: what it draws comes
// from the engine's parts and settings only.
//
// Camera: the engine's main camera looks along its own +z with own +x to the
// right and own +y up, the same mapping as Engine::screenRay, so what is drawn
// at a pixel is what a press there picks.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"
#include "platform/screen.h"
#include "render/text.h"

namespace velora {
class Engine;
}

namespace velora::render {

struct MeshData;

struct CameraMatrices {
  glm::mat4 view{1.0f}, projection{1.0f};
  glm::vec3 position{0.0f};
};

// The main camera's matrices for a viewport (platform/screen.h); `eyeOffset`
// shifts the eye along the camera's own x (stereo).
CameraMatrices cameraMatrices(const Engine& engine, const Viewport& viewport, float eyeOffset = 0.0f);
// The viewport a frame of `size` pixels is drawn in, one eye of it when side
// by side: the whole screen keeps the engine's safe area, an eye none.
Viewport drawnViewport(const Engine& engine, glm::ivec2 size, bool eye);

// Whether a frame of this engine is drawn side by side for a headset: as its
// scene's render settings say, or always when `always`.
bool sideBySide(const Engine& engine, bool always);

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0; // of the meshes
  int glyphs = 0;
};

class Renderer {
public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current OpenGL 3.3 core context. False with `error` set.
  bool init(std::string& error);
  // The context was lost with everything made in it (a browser's WebGL
  // context taken back): forgets it all without a call to it; init() then
  // makes every resource again in the context given back.
  void forgetContext();

  // Clears and draws the scene over the whole `size`; side by side for two
  // eyes when `stereo`.
  void drawScene(Engine& engine, glm::ivec2 size, bool stereo);

  // The overlay: pixels from the bottom-left corner, drawn by flushOverlay()
  // above everything, in the order given.
  void overlayRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color);
  // `pivot` is the point of the text's box that sits at `anchor` (0..1 each).
  void overlayText(const std::string& text, glm::vec2 anchor, float height, const glm::vec4& color,
                   glm::vec2 pivot = glm::vec2(0.5f), bool outline = true);
  glm::vec2 measureText(const std::string& text, float height) const;
  void flushOverlay(glm::ivec2 size);

  // Labels are drawn in the words of this input where their scene words them
  // for it (TextLabel::shown).
  void setInputKind(InputKind kind) { input_ = kind; }

  const RenderStats& stats() const { return stats_; }
  // Reads the framebuffer as RGBA rows, top row first.
  std::vector<unsigned char> readPixels(glm::ivec2 size) const;

private:
  struct Mesh;
  struct Instance;
  struct TextVertex;
  struct Impl;
  // The first (finest) level of the named mesh, -1 for none.
  int meshIndex(const std::string& name);
  void addMesh(const MeshData& data);
  // The level of `mesh` to draw for an instance of that radius at that depth.
  int detailFor(int mesh, float radius, float depth, float pixelsPerUnit) const;
  // `eye`: one of two side by side.
  void drawEye(Engine& engine, glm::ivec4 viewport, float eyeOffset, bool eye);
  // Layer 0 the course (with the sky), 1 the front layer.
  void drawLayer(int layer, const glm::mat4& viewProj, float fogStart, bool sky);
  // `fogged`: some of it may lie beyond the start of the fog.
  void uploadInstances();
  // `first`: where its instances begin in the uploaded ones.
  void drawInstances(const Mesh& mesh, std::size_t first, int count, bool fogged);
  void addText(std::vector<TextVertex>& out, const std::string& text, const glm::mat4& place,
               const glm::vec4& color, glm::vec2 pivot, float outline) const;
  void drawText(const std::vector<TextVertex>& vertices, const glm::mat4& mvp, bool depth);

  std::unique_ptr<Impl> impl_;
  const Font* font_ = nullptr;
  RenderStats stats_;
  InputKind input_ = InputKind::KeyboardMouse;
};

} // namespace velora::render
