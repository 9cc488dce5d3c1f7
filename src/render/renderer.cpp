#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine.h"
#include "platform/on_screen.h"
#include "render/gl.h"
#include "render/meshes.h"

namespace velora::render {

namespace {

// Sky: the fog fades into the same gradient, so far objects melt into it.
const glm::vec3 kSkyTop(0.03f, 0.04f, 0.16f);
const glm::vec3 kSkyBottom(0.24f, 0.10f, 0.36f);
const glm::vec3 kAmbient(0.46f, 0.48f, 0.62f);
const glm::vec4 kOutline(0.04f, 0.04f, 0.08f, 1.0f);
constexpr float kNear = 0.1f, kFar = 2000.0f;
// The six planes that bound what a view-projection shows, pointing inwards;
// a sphere wholly outside one of them shows nowhere on the screen.
class Frustum {
public:
  explicit Frustum(const glm::mat4& viewProj) {
    const glm::mat4 t = glm::transpose(viewProj);
    for (int axis = 0; axis < 3; ++axis) {
      planes_[2 * axis] = t[3] + t[axis];
      planes_[2 * axis + 1] = t[3] - t[axis];
    }
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
  }
  bool touches(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }

private:
  std::array<glm::vec4, 6> planes_;
};

// The front layer's share of the depth range, nearest; the course takes the rest.
constexpr float kFrontDepth = 0.01f;

// Lighting, the rim and the fog amount are worked out per vertex: on a
// software renderer the per-pixel work is most of a frame, and the faces are
// flat. Per pixel are only the procedural texture (a soft checker with fine
// lines, moved by the main texture offset) and the fog's blend into the sky.
// The fog goes by depth along the view, which is exact when interpolated;
// what lies wholly nearer than the fog is drawn without the blend.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec2 iOffset;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
uniform vec2 uFog; // start, 1 / (end - start)
out vec4 vBase;    // what the texture scales; alpha
out vec4 vGlow;    // what is added unscaled; the fog amount, unclamped
out vec2 vUv;      // in checker cells
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  // The cofactors: the inverse transpose up to a factor that the
  // normalisation and the turn towards the eye take out.
  mat3 r = mat3(m);
  vec3 n = normalize(mat3(cross(r[1], r[2]), cross(r[2], r[0]), cross(r[0], r[1])) * aNormal);
  vec3 toEye = normalize(uCamPos - w.xyz);
  float facing = dot(n, toEye);
  if (facing < 0.0) {
    n = -n;
    facing = -facing;
  }
  vec3 color = aColor.rgb * iColor.rgb;
  float emit = aColor.a;
  float diffuse = max(dot(n, uLightDir), 0.0);
  float edge = 1.0 - facing;
  float rim = edge * edge * edge;
  vBase = vec4(color * (uAmbient + 0.75 * diffuse) * (1.0 - emit), iColor.a);
  vGlow = vec4(color * (0.25 * rim * (1.0 - emit) + emit), (dot(w.xyz - uCamPos, uCamForward) - uFog.x) * uFog.y);
  vUv = (aUv + iOffset) * 4.0;
  gl_Position = uViewProj * w;
}
)";

// The sky's colour at a pixel, from the bottom of the viewport to its top.
const char* kSkyFunc = R"(
uniform vec3 uSkyBottom;
uniform vec3 uSkyRise; // top minus bottom
uniform vec2 uSkyLine; // gl_FragCoord.y to 0..1: scale, offset
vec3 sky() { return uSkyBottom + uSkyRise * (gl_FragCoord.y * uSkyLine.x + uSkyLine.y); }
)";

const char* kMeshFs = R"(
in vec4 vBase;
in vec4 vGlow;
in vec2 vUv;
out vec4 frag;
void main() {
  vec2 f = fract(vUv);
  float checker = fract(dot(vUv - f, vec2(0.5))); // 0 or 0.5
  float line = step(0.94, max(f.x, f.y));
  float pattern = 0.86 + 0.2 * checker + 0.1 * line;
  vec3 lit = vBase.rgb * pattern + vGlow.rgb;
#ifdef FOG
  lit = mix(lit, sky(), clamp(vGlow.a, 0.0, 1.0));
#endif
  frag = vec4(lit, vBase.a);
}
)";

// The sky: a quad over the viewport with the gradient in its corners.
const char* kSkyVs = R"(
uniform vec3 uSkyBottom;
uniform vec3 uSkyRise;
out vec3 vSky;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID & 2) - 1.0);
  vSky = uSkyBottom + uSkyRise * (p.y * 0.5 + 0.5);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec3 vSky;
out vec4 frag;
void main() { frag = vec4(vSky, 1.0); }
)";

const char* kTextVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aOutline;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out float vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* kTextFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vOutline;
uniform sampler2D uAtlas;
uniform vec4 uOutlineColor;
out vec4 frag;
void main() {
  float d = texture(uAtlas, vUv).r;
  float w = max(fwidth(d) * 0.7, 0.01);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = 0.5 - 0.2 * vOutline;
  float outline = smoothstep(edge - w, edge + w, d);
  vec3 rgb = mix(uOutlineColor.rgb, vColor.rgb, fill);
  float a = max(fill, outline * vOutline) * vColor.a;
  if (a < 0.004) discard;
  frag = vec4(rgb, a);
}
)";

GLuint compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
  }
  return s;
}

GLuint program(const std::string& vs, const std::string& fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error), f = compile(GL_FRAGMENT_SHADER, fs, error);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok && error.empty()) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
  }
  return p;
}

} // namespace

CameraMatrices cameraMatrices(const Engine& engine, const Viewport& viewport, float eyeOffset) {
  const View view(engine, viewport, eyeOffset);
  return {view.viewMatrix(), view.projection(kNear, kFar), view.position()};
}

Viewport drawnViewport(const Engine& engine, glm::ivec2 size, bool eye) {
  Viewport v{glm::vec2(glm::max(size, glm::ivec2(1))), {}};
  if (!eye) v.insets = engine.input().safeArea();
  return v;
}

struct Renderer::Mesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  float radius = 0.0f; // of a sphere about the origin that holds it
  bool closed = false; // MeshData::closed
  int levels = 1;      // levels of detail: this mesh, then the coarser ones after it in the list
  float pixels = 0.0f; // the largest radius on the screen this level suits
};

struct Renderer::Instance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec2 offset;
};

struct Renderer::TextVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
  float outline;
};

struct Renderer::Impl {
  // The mesh program with the fog's blend and without; the locations of the
  // uniforms that change per eye (the others are set once).
  struct MeshProgram {
    GLuint id = 0;
    GLint viewProj, lightDir, camPos, camForward, fog, skyLine;
  } fogged, unfogged;
  GLuint skyProgram = 0, textProgram = 0;
  GLint textMvp = -1;
  GLuint skyVao = 0;
  GLuint instanceVbo = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint textVao = 0, textVbo = 0;
  GLsizeiptr textCapacity = 0;
  GLuint atlas = 0;
  std::vector<Mesh> meshes;
  std::unordered_map<std::string, int> meshByName;
  // Scratch, kept between frames to avoid allocations.
  struct Clear {
    int mesh;
    float depth; // along the view
    float reach; // the depth of its farthest point, at most
    bool mirrored;
    bool around; // the camera may be inside it
    Instance instance;
  };
  // What one layer draws: the course, then the front layer over it.
  struct Layer {
    std::vector<Clear> opaque, transparent;
    std::vector<TextVertex> text; // 3D labels
    void clear() {
      opaque.clear();
      transparent.clear();
      text.clear();
    }
  };
  Layer layers[2];
  struct Batch {
    std::size_t begin, end; // of opaque, or of transparent
    float depth;            // its nearest
    float reach;            // its farthest
    GLenum front;           // the winding of its front faces; 0 to draw both
    std::size_t first = 0;  // its first instance in the buffer of the eye's instances
  };
  std::vector<Batch> batches, runs;
  // Every instance of an eye, in the order of its draws: one upload a frame
  // rather than one a draw.
  std::vector<Instance> batch;
  std::vector<TextVertex> screenText, overlay;
  std::vector<GlyphQuad> glyphs;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  Impl& d = *impl_;
  if (!d.fogged.id) return;
  for (Mesh& m : d.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteBuffers(1, &d.instanceVbo);
  glDeleteBuffers(1, &d.textVbo);
  glDeleteVertexArrays(1, &d.textVao);
  glDeleteVertexArrays(1, &d.skyVao);
  glDeleteTextures(1, &d.atlas);
  glDeleteProgram(d.fogged.id);
  glDeleteProgram(d.unfogged.id);
  glDeleteProgram(d.skyProgram);
  glDeleteProgram(d.textProgram);
}

void Renderer::forgetContext() { impl_ = std::make_unique<Impl>(); }

bool Renderer::init(std::string& error) {
  font_ = defaultFont(error);
  if (!font_) return false;
  Impl& d = *impl_;
  const std::string head = kShaderPrelude;
  d.fogged.id = program(head + kMeshVs, head + "#define FOG 1\n" + kSkyFunc + kMeshFs, error);
  d.unfogged.id = program(head + kMeshVs, head + kMeshFs, error);
  d.skyProgram = program(head + kSkyVs, head + kSkyFs, error);
  d.textProgram = program(head + kTextVs, head + kTextFs, error);
  if (!error.empty()) return false;

  auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  for (Impl::MeshProgram* m : {&d.fogged, &d.unfogged}) {
    const GLuint p = m->id;
    *m = {p,
          at(p, "uViewProj"),
          at(p, "uLightDir"),
          at(p, "uCamPos"),
          at(p, "uCamForward"),
          at(p, "uFog"),
          at(p, "uSkyLine")};
    glUseProgram(p);
    glUniform3fv(at(p, "uAmbient"), 1, glm::value_ptr(kAmbient));
  }
  d.textMvp = at(d.textProgram, "uMvp");
  for (GLuint p : {d.fogged.id, d.skyProgram}) {
    glUseProgram(p);
    glUniform3fv(at(p, "uSkyBottom"), 1, glm::value_ptr(kSkyBottom));
    glUniform3fv(at(p, "uSkyRise"), 1, glm::value_ptr(kSkyTop - kSkyBottom));
  }
  glUseProgram(d.textProgram);
  glUniform4fv(at(d.textProgram, "uOutlineColor"), 1, glm::value_ptr(kOutline));
  glUniform1i(at(d.textProgram, "uAtlas"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &d.skyVao);
  glGenBuffers(1, &d.instanceVbo);
  glGenVertexArrays(1, &d.textVao);
  glGenBuffers(1, &d.textVbo);
  glBindVertexArray(d.textVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.textVbo);
  const GLsizei stride = sizeof(TextVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(TextVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TextVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(TextVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(TextVertex, outline)));
  glBindVertexArray(0);

  glGenTextures(1, &d.atlas);
  glBindTexture(GL_TEXTURE_2D, d.atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), font_->atlasHeight(), 0, GL_RED,
               GL_UNSIGNED_BYTE, font_->atlas().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

int Renderer::meshIndex(const std::string& name) {
  Impl& d = *impl_;
  auto it = d.meshByName.find(name);
  if (it != d.meshByName.end()) return it->second;
  if (!buildMesh(name)) {
    std::cerr << "velora: no mesh named \"" << name << "\"; objects with it are not drawn\n";
    return d.meshByName[name] = -1;
  }
  // Another name of a mesh already made draws in its batches.
  if (const std::string same = meshName(name); same != name) return d.meshByName[name] = meshIndex(same);
  const int first = static_cast<int>(d.meshes.size());
  const int levels = detailLevels(name);
  for (int level = 0; level < levels; ++level) {
    addMesh(*buildMesh(name, level));
    d.meshes.back().levels = levels - level;
    d.meshes.back().pixels = detailPixels(name, level);
  }
  return d.meshByName[name] = first;
}

void Renderer::addMesh(const MeshData& data) {
  Impl& d = *impl_;
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 4; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  for (const Vertex& v : data.vertices) m.radius = std::max(m.radius, glm::length(v.position));
  m.closed = data.closed;
  d.meshes.push_back(m);
}

int Renderer::detailFor(int mesh, float radius, float depth, float pixelsPerUnit) const {
  const std::vector<Mesh>& meshes = impl_->meshes;
  // Where the camera may be inside it or right at it, the finest.
  if (depth <= radius) return mesh;
  const float pixels = radius / depth * pixelsPerUnit;
  int level = 0;
  const int levels = meshes[static_cast<std::size_t>(mesh)].levels;
  while (level + 1 < levels && pixels <= meshes[static_cast<std::size_t>(mesh + level + 1)].pixels) ++level;
  return mesh + level;
}

void Renderer::uploadInstances() {
  Impl& d = *impl_;
  if (d.batch.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(d.batch.size() * sizeof(Instance));
  // Orphan the buffer at each upload so the driver never waits on the draws
  // from the last one.
  if (bytes > d.instanceCapacity) d.instanceCapacity = std::max<GLsizeiptr>(bytes, 64 * 1024);
  glBufferData(GL_ARRAY_BUFFER, d.instanceCapacity, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, d.batch.data());
}

void Renderer::drawInstances(const Mesh& mesh, std::size_t first, int count, bool fogged) {
  Impl& d = *impl_;
  glUseProgram(fogged ? d.fogged.id : d.unfogged.id);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
  const GLsizei stride = sizeof(Instance);
  const std::size_t at = first * sizeof(Instance);
  auto pointer = [&](GLuint attribute, GLint size, std::size_t offset) {
    glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at + offset));
  };
  for (GLuint c = 0; c < 4; ++c) pointer(4 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
  pointer(8, 4, offsetof(Instance, color));
  pointer(9, 2, offsetof(Instance, offset));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats_.drawCalls;
  stats_.triangles += mesh.indexCount / 3 * count;
  stats_.instances += count;
}

void Renderer::addText(std::vector<TextVertex>& out, const std::string& text, const glm::mat4& place,
                       const glm::vec4& color, glm::vec2 pivot, float outline) const {
  Impl& d = *impl_;
  d.glyphs.clear();
  glm::vec2 size;
  font_->layout(text, d.glyphs, size);
  const glm::vec2 shift(-pivot.x * size.x, size.y * (1.0f - pivot.y));
  for (const GlyphQuad& g : d.glyphs) {
    const glm::vec2 a = g.min + shift, b = g.max + shift;
    auto v = [&](float x, float y, float u, float w) {
      out.push_back({glm::vec3(place * glm::vec4(x, y, 0, 1)), {u, w}, color, outline});
    };
    v(a.x, a.y, g.uvMin.x, g.uvMin.y);
    v(b.x, a.y, g.uvMax.x, g.uvMin.y);
    v(b.x, b.y, g.uvMax.x, g.uvMax.y);
    v(a.x, a.y, g.uvMin.x, g.uvMin.y);
    v(b.x, b.y, g.uvMax.x, g.uvMax.y);
    v(a.x, b.y, g.uvMin.x, g.uvMax.y);
  }
}

void Renderer::drawText(const std::vector<TextVertex>& vertices, const glm::mat4& mvp, bool depth) {
  if (vertices.empty()) return;
  Impl& d = *impl_;
  glUseProgram(d.textProgram);
  glUniformMatrix4fv(d.textMvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.atlas);
  glBindVertexArray(d.textVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.textVbo);
  const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex));
  if (bytes > d.textCapacity) d.textCapacity = std::max<GLsizeiptr>(bytes, 64 * 1024);
  glBufferData(GL_ARRAY_BUFFER, d.textCapacity, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  if (depth)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.drawCalls;
  stats_.glyphs += static_cast<int>(vertices.size() / 6);
}

bool sideBySide(const Engine& engine, bool always) { return always || engine.renderSettings().sideBySide; }

void Renderer::drawScene(Engine& engine, glm::ivec2 size, bool stereo) {
  stats_ = {};
  glViewport(0, 0, size.x, size.y);
  // Only the depth: every pixel's colour is drawn, by what is opaque or by
  // the sky, and on a software renderer a clear is a pass of its own.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!stereo) {
    drawEye(engine, {0, 0, size.x, size.y}, 0.0f, false);
    return;
  }
  const int half = size.x / 2;
  drawEye(engine, {0, 0, half, size.y}, -kEyeOffset, true);
  drawEye(engine, {half, 0, size.x - half, size.y}, kEyeOffset, true);
  glViewport(0, 0, size.x, size.y);
}

void Renderer::drawEye(Engine& engine, glm::ivec4 vp, float eyeOffset, bool eye) {
  Impl& d = *impl_;
  const World& world = engine.world();
  glViewport(vp.x, vp.y, vp.z, vp.w);
  const Viewport viewport = drawnViewport(engine, {vp.z, vp.w}, eye);
  const CameraMatrices cam = cameraMatrices(engine, viewport, eyeOffset);
  const glm::mat4 viewProj = cam.projection * cam.view;
  const glm::vec3 forward(glm::inverse(cam.view) * glm::vec4(0, 0, 1, 0));
  const glm::vec3 up(glm::inverse(cam.view) * glm::vec4(0, 1, 0, 0));
  const glm::vec3 right(glm::inverse(cam.view) * glm::vec4(1, 0, 0, 0));
  // One light from above and behind the camera.
  const glm::vec3 lightDir = glm::normalize(up * 1.0f - forward * 0.6f + right * 0.3f);
  const RenderSettings& look = engine.renderSettings();
  const glm::vec2 fog(look.fogStart, 1.0f / std::max(look.fogEnd - look.fogStart, 1e-3f));
  const glm::vec2 skyLine(1.0f / static_cast<float>(vp.w),
                          -static_cast<float>(vp.y) / static_cast<float>(vp.w));
  const Frustum inView(viewProj);
  // Pixels a unit at depth 1 spans on the screen.
  const float pixelsPerUnit = cam.projection[1][1] * 0.5f * static_cast<float>(vp.w);

  // Gather what to draw.
  for (Impl::Layer& l : d.layers) l.clear();
  d.screenText.clear();
  for (ObjectId id : engine.rendered()) {
    const GameObject* o = world.get(id);
    if (!o || !world.activeInScene(id)) continue;
    const velora::Renderer& r = *o->renderer;
    if (!r.enabled || r.mesh.empty()) continue;
    const int shape = meshIndex(r.mesh);
    if (shape < 0) continue;
    Instance in{world.localToWorld(id), r.color, r.textureOffset};
    const float depth = (cam.view * in.model[3]).z;
    // The most the model stretches any length, at most (the parents' scales
    // may shear it, so the longest column is not enough).
    const glm::mat3 linear(in.model);
    const float scale = std::sqrt(glm::dot(linear[0], linear[0]) + glm::dot(linear[1], linear[1]) +
                                  glm::dot(linear[2], linear[2]));
    const float radius = d.meshes[static_cast<std::size_t>(shape)].radius * scale;
    if (!inView.touches(in.model[3], radius)) continue; // off the screen: no vertex of it is worth the work
    // Its size on the screen goes by its longest axis (the bound above is for
    // sheared models, which the levels of detail can ignore).
    const float longest = std::sqrt(std::max(
        {glm::dot(linear[0], linear[0]), glm::dot(linear[1], linear[1]), glm::dot(linear[2], linear[2])}));
    const int mesh =
        detailFor(shape, d.meshes[static_cast<std::size_t>(shape)].radius * longest, depth, pixelsPerUnit);
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const bool around = glm::distance(glm::vec3(in.model[3]), cam.position) < radius + 2.0f * kNear;
    Impl::Layer& layer = d.layers[drawnInFront(world, id)];
    if (r.color.w >= 0.999f)
      layer.opaque.push_back({mesh, depth, depth + radius, mirrored, around, in});
    else if (r.color.w > 0.0f)
      layer.transparent.push_back({mesh, depth, depth + radius, mirrored, around, in});
  }
  for (ObjectId id : engine.labelled()) {
    const GameObject* o = world.get(id);
    if (!o || o->text->text.empty() || !world.activeInScene(id)) continue;
    // A renderer without a mesh is the label's own: its colour and switch.
    const velora::Renderer* own = o->renderer && o->renderer->mesh.empty() ? &*o->renderer : nullptr;
    if (own && !own->enabled) continue;
    const glm::vec4 color = own ? own->color : glm::vec4(1.0f);
    const std::string& text = o->text->shown(input_);
    if (o->text->screen) {
      const LabelPlace at = screenLabelPlace(world, id, viewport);
      glm::mat4 place(1.0f);
      place[0][0] = at.lineHeight;
      place[1][1] = at.lineHeight;
      place[3] = glm::vec4(at.at, 0, 1);
      addText(d.screenText, text, place, color, at.pivot, 1.0f);
    } else {
      addText(d.layers[drawnInFront(world, id)].text, text, world.localToWorld(id), color, glm::vec2(0.5f),
              1.0f);
    }
  }

  for (const Impl::MeshProgram* m : {&d.fogged, &d.unfogged}) {
    glUseProgram(m->id);
    glUniformMatrix4fv(m->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(m->lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(m->camPos, 1, glm::value_ptr(cam.position));
    glUniform3fv(m->camForward, 1, glm::value_ptr(forward));
    glUniform2fv(m->fog, 1, glm::value_ptr(fog));
    glUniform2fv(m->skyLine, 1, glm::value_ptr(skyLine));
  }

  // The course, behind the sky's far plane at most; then the front layer in
  // the nearest slice of the depth range, so that nothing of the course (a
  // wall, the exhaust) comes between the camera and a panel or the HUD.
  setDepthRange(kFrontDepth, 1.0f);
  drawLayer(0, viewProj, look.fogStart, true);
  setDepthRange(0.0f, kFrontDepth);
  drawLayer(1, viewProj, look.fogStart, false);
  setDepthRange(0.0f, 1.0f);
  drawText(d.screenText, glm::ortho(0.0f, static_cast<float>(vp.z), 0.0f, static_cast<float>(vp.w)), false);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void Renderer::drawLayer(int index, const glm::mat4& viewProj, float fogStart, bool sky) {
  Impl& d = *impl_;
  Impl::Layer& layer = d.layers[index];
  // Opaque: one instanced draw per mesh. The back faces of closed meshes are
  // culled, unless the camera may be inside one or the instances mirror
  // differently; flat quads and planes show both faces.
  // The meshes go nearest first, and so do the instances of each, so that
  // what is hidden fails the depth test before it is shaded: on a software
  // renderer shading is most of a frame.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  std::vector<Impl::Clear>& opaque = layer.opaque;
  std::sort(opaque.begin(), opaque.end(), [](const Impl::Clear& a, const Impl::Clear& b) {
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth;
  });
  d.batches.clear();
  for (std::size_t i = 0, j = 0; i < opaque.size(); i = j) {
    float reach = opaque[i].reach;
    bool cull = d.meshes[static_cast<std::size_t>(opaque[i].mesh)].closed;
    for (; j < opaque.size() && opaque[j].mesh == opaque[i].mesh; ++j) {
      reach = std::max(reach, opaque[j].reach);
      cull = cull && !opaque[j].around && opaque[j].mirrored == opaque[i].mirrored;
    }
    // The view is left-handed: a face that points at the eye is clockwise on
    // the screen, unless its instance mirrors it.
    const GLenum front = !cull ? 0 : opaque[i].mirrored ? GL_CCW : GL_CW;
    d.batches.push_back({i, j, opaque[i].depth, reach, front});
  }
  std::sort(d.batches.begin(), d.batches.end(),
            [](const Impl::Batch& a, const Impl::Batch& b) { return a.depth < b.depth; });
  // Transparent: back to front, consecutive runs of one mesh in one draw.
  std::vector<Impl::Clear>& transparent = layer.transparent;
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Impl::Clear& a, const Impl::Clear& b) { return a.depth > b.depth; });
  d.runs.clear();
  for (std::size_t i = 0, j = 0; i < transparent.size(); i = j) {
    float reach = transparent[i].reach;
    for (; j < transparent.size() && transparent[j].mesh == transparent[i].mesh; ++j)
      reach = std::max(reach, transparent[j].reach);
    d.runs.push_back({i, j, transparent[i].depth, reach, 0});
  }
  d.batch.clear();
  for (Impl::Batch& b : d.batches) {
    b.first = d.batch.size();
    for (std::size_t i = b.begin; i < b.end; ++i) d.batch.push_back(opaque[i].instance);
  }
  for (Impl::Batch& r : d.runs) {
    r.first = d.batch.size();
    for (std::size_t i = r.begin; i < r.end; ++i) d.batch.push_back(transparent[i].instance);
  }
  uploadInstances();

  for (const Impl::Batch& b : d.batches) {
    if (b.front) {
      glEnable(GL_CULL_FACE);
      glFrontFace(b.front);
    } else {
      glDisable(GL_CULL_FACE);
    }
    drawInstances(d.meshes[static_cast<std::size_t>(opaque[b.begin].mesh)], b.first,
                  static_cast<int>(b.end - b.begin), b.reach > fogStart);
  }

  if (sky) {
    // Sky: behind everything, only where nothing opaque was drawn (it lies on
    // the far plane, and the depth buffer was cleared to it).
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(d.skyProgram);
    glBindVertexArray(d.skyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
  }

  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Impl::Batch& r : d.runs)
    drawInstances(d.meshes[static_cast<std::size_t>(transparent[r.begin].mesh)], r.first,
                  static_cast<int>(r.end - r.begin), r.reach > fogStart);

  drawText(layer.text, viewProj, true);
}

void Renderer::overlayRect(glm::vec2 a, glm::vec2 b, const glm::vec4& color) {
  const glm::vec2 uv = font_->solidUv();
  auto v = [&](float x, float y) { impl_->overlay.push_back({{x, y, 0}, uv, color, 0.0f}); };
  v(a.x, a.y);
  v(b.x, a.y);
  v(b.x, b.y);
  v(a.x, a.y);
  v(b.x, b.y);
  v(a.x, b.y);
}

void Renderer::overlayText(const std::string& text, glm::vec2 anchor, float height, const glm::vec4& color,
                           glm::vec2 pivot, bool outline) {
  glm::mat4 place(1.0f);
  place[0][0] = height;
  place[1][1] = height;
  place[3] = glm::vec4(anchor, 0, 1);
  addText(impl_->overlay, text, place, color, pivot, outline ? 1.0f : 0.0f);
}

glm::vec2 Renderer::measureText(const std::string& text, float height) const {
  impl_->glyphs.clear();
  glm::vec2 size;
  font_->layout(text, impl_->glyphs, size);
  return size * height;
}

void Renderer::flushOverlay(glm::ivec2 size) {
  glViewport(0, 0, size.x, size.y);
  drawText(impl_->overlay, glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y)),
           false);
  impl_->overlay.clear();
  glDepthMask(GL_TRUE);
}

std::vector<unsigned char> Renderer::readPixels(glm::ivec2 size) const {
  std::vector<unsigned char> rows(static_cast<std::size_t>(size.x * size.y * 4));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's first row is the bottom one.
  const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                     rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                     rows.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * stride));
  return rows;
}

} // namespace velora::render
