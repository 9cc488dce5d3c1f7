#pragma once
// The game's shapes, built in code: primitives (box, sphere, cylinder, ring,
// quad, plane, coin, star, rounded box) and the ten jets, each made of
// primitives with its own two-colour livery.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace velora::render {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  // Livery colour (multiplied by the material colour); alpha is emission:
  // 0 lit, 1 full bright (an engine's glow).
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // A closed surface with every face wound so that cross(b - a, c - a) points
  // out, along its normal: from outside, its back faces never show.
  bool closed = true;
  // Appends `part` moved by `transform` and tinted with `color`.
  void append(const MeshData& part, const glm::mat4& transform,
              const glm::vec4& color = glm::vec4(1, 1, 1, 0));
};

// Levels of detail: a round mesh is also built with fewer segments, for when
// it is small on the screen.
inline constexpr int kDetailLevels = 3;

// The mesh of a scene's mesh name (case does not matter; "cube" is "box",
// "jet" is "jet0") at a level of detail (0 the finest); nullopt for a name
// the game does not have.
std::optional<MeshData> buildMesh(const std::string& name, int detail = 0);
// The one name of a mesh that goes by several ("Cube" and "box" are "box",
// "jet" is "jet0"): objects whose names have the same one share a mesh.
std::string meshName(const std::string& name);
// How many levels of detail the mesh of that name has (1 when its shape has
// no segments to spare).
int detailLevels(const std::string& name);
// The largest radius on the screen, in pixels, up to which a level of the
// named mesh keeps its outline within about 0.75 px of the finest level's
// (0 for a level it does not have; level 0 suits every size).
float detailPixels(const std::string& name, int level);
// Every name buildMesh knows, for the documentation and the tests.
const std::vector<std::string>& meshNames();

MeshData makeBox();                                     // unit cube centred on the origin
MeshData makeSphere(int rings = 16, int segments = 24); // radius 0.5
MeshData makeCylinder(int segments = 24);               // radius 0.5, y from -1 to 1
MeshData makeRing(int segments = 48, int sides = 12);   // radius 0.5 about z, tube 0.08
MeshData makeQuad();                                    // 1 x 1 in the xy plane, facing -z
MeshData makePlane();                                   // 10 x 10 in the xz plane, facing +y
MeshData makeRoundedBox(float radius = 0.12f, int steps = 4);
MeshData makeStar();          // five points, in the xy plane, 0.1 thick
MeshData makeJet(int number); // 0 to 9; nose along +z

} // namespace velora::render
