#pragma once
// The OpenGL 3.3 renderer: draws every object with an enabled renderer in its
// mesh, colour and scrolling procedural texture, lit by one light, fogged into
// the navy-to-violet sky over the distances of the engine's RenderSettings;
// repeated meshes are drawn instanced, transparent objects blended after the
// opaque ones, back to front, then the 3D labels. Objects marked `front` (and
// their children: the HUD, the panels) are drawn the same way after that, in
// front of everything else. Then the screen labels, sized by the screen's
// height (or its width on a screen held upright), then a 2D overlay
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
#include "render/text.h"

namespace velora {
class Engine;
}

namespace velora::render {

struct CameraMatrices {
  glm::mat4 view{1.0f}, projection{1.0f};
  glm::vec3 position{0.0f};
};

// Side by side, each eye sits this far from the camera along its own x.
inline constexpr float kEyeOffset = 0.032f;

// The main camera's matrices for a viewport of `size` pixels; `eyeOffset`
// shifts the eye along the camera's own x (stereo).
CameraMatrices cameraMatrices(const Engine& engine, glm::ivec2 size, float eyeOffset = 0.0f);

// The height that screen labels are sized and laid out by on a screen of
// `size`: its own, or its width on a screen held upright.
float layoutHeight(glm::vec2 size);

// Whether a frame of this engine is drawn side by side for a headset: as its
// scene's render settings say, or always when `always`.
bool sideBySide(const Engine& engine, bool always);

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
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
  int meshIndex(const std::string& name);
  void drawEye(Engine& engine, glm::ivec4 viewport, float eyeOffset);
  // Layer 0 the course (with the sky), 1 the front layer.
  void drawLayer(int layer, const glm::mat4& viewProj, float fogStart, bool sky);
  // `fogged`: some of it may lie beyond the start of the fog.
  void drawInstances(const Mesh& mesh, const Instance* first, int count, bool fogged);
  void addText(std::vector<TextVertex>& out, const std::string& text, const glm::mat4& place,
               const glm::vec4& color, glm::vec2 pivot, float outline) const;
  void drawText(const std::vector<TextVertex>& vertices, const glm::mat4& mvp, bool depth);

  std::unique_ptr<Impl> impl_;
  const Font* font_ = nullptr;
  RenderStats stats_;
  InputKind input_ = InputKind::KeyboardMouse;
};

} // namespace velora::render
