/*
 * Builds the renderer's named meshes from formulas and small tables. buildMesh() brings a name to
 * its standard form, looks up the segment counts of the wanted detail level and calls the matching
 * make function. Simple shapes write vertices and indices directly, while the coin and the jets
 * are put together from them with MeshData::append() and place(). Triangles run counter-clockwise
 * seen from outside, and new shapes have to keep to that.
 */
#include "render/meshes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velora::render {

namespace {

constexpr float kPi = glm::pi<float>();

// The corners must run counter-clockwise seen from the side n points to; 0 1 2 and 0 2 3 keep that
// order. Faces share no vertices, so each has its own flat normal.
void quadFace(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A point is scaled first, then turned about z, x and y, then moved, so size is measured along the
// part's own axes before it turns.
glm::mat4 place(glm::vec3 at, glm::vec3 size, glm::vec3 eulerDeg = glm::vec3(0.0f)) {
  glm::mat4 t = glm::translate(glm::mat4(1.0f), at);
  t = glm::rotate(t, glm::radians(eulerDeg.y), {0, 1, 0});
  t = glm::rotate(t, glm::radians(eulerDeg.x), {1, 0, 0});
  t = glm::rotate(t, glm::radians(eulerDeg.z), {0, 0, 1});
  return glm::scale(t, size);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

} // namespace

// The part must not be this mesh, as its lists are read while these grow. No scale in the
// transform may be 0, because the normals need its inverse.
void MeshData::append(const MeshData& part, const glm::mat4& transform, const glm::vec4& color) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // Keeps normals square to an unevenly scaled surface: with x doubled, a slope along (1, -1)
  // becomes (2, -1) and its normal (1, 1) becomes (0.5, 1), still at a right angle.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (Vertex v : part.vertices) {
    v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    // The rgb is multiplied as a tint, but w takes the larger value, so a part's own w survives a
    // colour whose w is 0.
    v.color = glm::vec4(glm::vec3(v.color) * glm::vec3(color), std::max(v.color.w, color.w));
    vertices.push_back(v);
  }
  // A mirroring transform turns the faces inside out: keep them facing out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  closed = closed && part.closed;
  // Written as i + 2 because size() - 2 would wrap around for an empty list.
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    indices.push_back(base + part.indices[i]);
    indices.push_back(base + part.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + part.indices[i + (mirrored ? 1 : 2)]);
  }
}

MeshData makeBox() {
  MeshData m;
  const float h = 0.5f;
  quadFace(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  quadFace(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  quadFace(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  quadFace(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  quadFace(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  quadFace(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData makeSphere(int rings, int segments) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float phi = v * kPi;
    // The first and last vertex of a ring share a place but need u 0 and u 1, hence one more than
    // segments: 8 rings of 12 segments give 9 * 13 = 117 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float th = u * 2.0f * kPi;
      const glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      m.vertices.push_back({n * 0.5f, n, {u, v}});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
      const auto b = a + static_cast<std::uint32_t>(segments + 1);
      // At the poles one triangle of each pair has two corners in the same place and covers
      // nothing.
      for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m.indices.push_back(i);
    }
  return m;
}

// The radius is 0.5 but the height 2, from y -1 to 1, so a y scale given to place() is half the
// final length.
MeshData makeCylinder(int segments) {
  MeshData m;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / segments;
    const float th = u * 2.0f * kPi;
    // The minus makes th run counter-clockwise seen from above, which the index order of the side
    // and the caps relies on.
    const glm::vec3 n(std::cos(th), 0.0f, -std::sin(th));
    m.vertices.push_back({n * 0.5f + glm::vec3(0, -1, 0), n, {u, 0}});
    m.vertices.push_back({n * 0.5f + glm::vec3(0, 1, 0), n, {u, 1}});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<std::uint32_t>(2 * s);
    for (std::uint32_t i : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) m.indices.push_back(i);
  }
  for (float y : {-1.0f, 1.0f}) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 n(0, y, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
      const float th = static_cast<float>(s) / segments * 2.0f * kPi;
      m.vertices.push_back({{0.5f * std::cos(th), y, -0.5f * std::sin(th)},
                            n,
                            {0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)}});
    }
    for (int s = 0; s < segments; ++s) {
      const auto a = centre + 1 + static_cast<std::uint32_t>(s);
      if (y > 0)
        for (std::uint32_t i : {centre, a, a + 1}) m.indices.push_back(i);
      else
        for (std::uint32_t i : {centre, a + 1, a}) m.indices.push_back(i);
    }
  }
  return m;
}

MeshData makeRing(int segments, int sides) {
  MeshData m;
  // The tube reaches 0.5 + 0.08 = 0.58 from the centre, which makes its radius about 0.14 of the
  // whole ring's.
  const float major = 0.5f, minor = 0.08f;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / segments;
    const float th = u * 2.0f * kPi;
    const glm::vec3 dir(std::cos(th), std::sin(th), 0.0f);
    for (int k = 0; k <= sides; ++k) {
      const float v = static_cast<float>(k) / sides;
      const float ph = v * 2.0f * kPi;
      const glm::vec3 n = dir * std::cos(ph) + glm::vec3(0, 0, std::sin(ph));
      m.vertices.push_back({dir * major + n * minor, n, {u * 8.0f, v}});
    }
  }
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < sides; ++k) {
      const auto a = static_cast<std::uint32_t>(s * (sides + 1) + k);
      const auto b = a + static_cast<std::uint32_t>(sides + 1);
      for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
  return m;
}

MeshData makeQuad() {
  MeshData m;
  quadFace(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
  // uv runs left to right as the camera sees it
  for (Vertex& v : m.vertices) v.uv.x = 1.0f - v.uv.x;
  m.closed = false;
  return m;
}

MeshData makePlane() {
  MeshData m;
  quadFace(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
  // One uv unit for each unit of length on the 10 by 10 sheet.
  for (Vertex& v : m.vertices) v.uv *= 10.0f;
  m.closed = false;
  return m;
}

MeshData makeRoundedBox(float radius, int steps) {
  // A subdivided cube whose corners are pulled onto spheres of `radius`.
  MeshData m;
  // Each rounded edge gets steps cells and the flat middle two. With radius 0.12 and steps 4, n is
  // 10 and coord() gives -0.5 at 0, -0.38 at 4, 0 at 5, 0.38 at 6 and 0.5 at 10. steps must be at
  // least 1, as coord() divides by it.
  const int n = 2 * steps + 2;
  const float inner = 0.5f - radius;
  const std::array<glm::vec3, 6> normals{glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1), glm::vec3(1, 0, 0),
                                         glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),  glm::vec3(0, -1, 0)};
  for (const glm::vec3& f : normals) {
    // up must not be parallel to f, or the cross product is zero. right x up gives f, so the
    // triangles below face out.
    const glm::vec3 up = std::fabs(f.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::cross(up, f);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        auto coord = [&](int k) {
          // Even spacing inside, denser near the rounded edge.
          if (k <= steps) return -0.5f + radius * static_cast<float>(k) / steps;
          if (k >= n - steps) return 0.5f - radius * static_cast<float>(n - k) / steps;
          return -inner + 2.0f * inner * static_cast<float>(k - steps) / (n - 2 * steps);
        };
        const glm::vec3 p = f * 0.5f + right * coord(i) + up * coord(j);
        // The vertex ends up radius away from the nearest point of the inner cube. On the flat
        // part that is p itself; the corner (0.5, 0.5, 0.5) has its core at 0.38 and lands at 0.38
        // + 0.12 * 0.577 = 0.449 on each axis.
        const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
        const glm::vec3 d = p - core;
        const glm::vec3 nrm = glm::length(d) > 1e-6f ? glm::normalize(d) : f;
        m.vertices.push_back(
            {core + nrm * radius, nrm, {static_cast<float>(i) / n, static_cast<float>(j) / n}});
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const auto a = base + static_cast<std::uint32_t>(j * (n + 1) + i);
        const auto b = a + static_cast<std::uint32_t>(n + 1);
        for (std::uint32_t k : {a, a + 1, b + 1, a, b + 1, b}) m.indices.push_back(k);
      }
  }
  return m;
}

MeshData makeStar() {
  MeshData m;
  std::array<glm::vec2, 10> rim;
  for (int i = 0; i < 10; ++i) {
    const float a = kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
    // Even points are the tips and odd ones the notches, 36 degrees apart, starting with a tip at
    // the top.
    const float r = i % 2 == 0 ? 0.5f : 0.2f;
    rim[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a)};
  }
  for (float z : {-0.05f, 0.05f}) {
    const glm::vec3 n(0, 0, z < 0 ? -1.0f : 1.0f);
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, 0, z}, n, {0.5f, 0.5f}});
    for (const glm::vec2& p : rim) m.vertices.push_back({{p, z}, n, p + 0.5f});
    for (std::uint32_t i = 0; i < 10; ++i) {
      // The rim has no repeated last point, so % 10 joins the tenth back to the first.
      const std::uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % 10;
      if (z > 0)
        for (std::uint32_t k : {centre, a, b}) m.indices.push_back(k);
      else
        for (std::uint32_t k : {centre, b, a}) m.indices.push_back(k);
    }
  }
  for (std::size_t i = 0; i < 10; ++i) {
    const glm::vec2 a = rim[i], b = rim[(i + 1) % 10];
    const glm::vec2 e = b - a;
    // The rim runs counter-clockwise, so outside is to the right of an edge: one going (0, 1) gets
    // the normal (1, 0).
    const glm::vec3 n = glm::normalize(glm::vec3(e.y, -e.x, 0));
    quadFace(m, {a, 0.05f}, {a, -0.05f}, {b, -0.05f}, {b, 0.05f}, n);
  }
  return m;
}

namespace {

struct JetShape {
  float length;    // fuselage
  float span;      // wing tip to tip
  float sweep;     // degrees of wing sweep
  float wingZ;     // wing position along the fuselage
  bool twinFin;    //
  bool canards;    // small fore wings
  bool twinEngine; //
  float noseScale; // how sharp the nose is
  glm::vec3 primary, secondary;
};

// The row number is the digit in the mesh name. The fuselage is centred on z 0 with its nose
// toward +z, so a negative wingZ sets the wings toward the tail.
const std::array<JetShape, 10> kJets{{
    {2.2f, 2.0f, 20.0f, -0.2f, false, false, false, 1.0f, {0.95f, 0.95f, 0.97f}, {0.90f, 0.15f, 0.15f}},
    {2.4f, 2.4f, 35.0f, -0.3f, false, true, false, 1.2f, {0.15f, 0.35f, 0.90f}, {1.00f, 0.85f, 0.10f}},
    {2.0f, 2.8f, 5.0f, 0.0f, true, false, false, 0.8f, {0.20f, 0.75f, 0.30f}, {0.95f, 0.95f, 0.95f}},
    {2.6f, 1.8f, 45.0f, -0.4f, true, false, true, 1.4f, {1.00f, 0.50f, 0.10f}, {0.12f, 0.12f, 0.14f}},
    {2.3f, 2.2f, 30.0f, -0.1f, false, true, true, 1.1f, {0.55f, 0.20f, 0.80f}, {0.20f, 0.90f, 0.95f}},
    {2.8f, 2.0f, 50.0f, -0.5f, true, true, false, 1.6f, {0.85f, 0.10f, 0.10f}, {1.00f, 0.75f, 0.20f}},
    {2.1f, 3.0f, 15.0f, 0.1f, false, false, true, 0.9f, {0.50f, 0.52f, 0.55f}, {0.60f, 1.00f, 0.20f}},
    {2.5f, 2.6f, 40.0f, -0.3f, true, false, false, 1.3f, {1.00f, 0.90f, 0.15f}, {0.10f, 0.25f, 0.80f}},
    {2.2f, 2.4f, 25.0f, 0.0f, false, true, false, 1.0f, {1.00f, 0.45f, 0.70f}, {0.98f, 0.98f, 0.98f}},
    {3.0f, 2.2f, 55.0f, -0.6f, true, true, true, 1.8f, {0.10f, 0.10f, 0.12f}, {1.00f, 0.45f, 0.05f}},
}};

} // namespace

MeshData makeJet(int number) {
  const JetShape& j = kJets[static_cast<std::size_t>(std::clamp(number, 0, 9))];
  MeshData m;
  const MeshData box = makeBox(), cyl = makeCylinder(16), sphere = makeSphere(8, 12);
  const glm::vec4 p(j.primary, 0.0f), s(j.secondary, 0.0f);
  // Fuselage: a cylinder along z, with a nose cone made of a stretched sphere.
  m.append(cyl, place({0, 0, 0}, {0.5f, j.length * 0.5f, 0.45f}, {90, 0, 0}), p);
  // Half of the sphere is buried in the fuselage. For jet 0 the cylinder ends at z 1.1 and the
  // nose reaches 1.1 + 0.3 = 1.4.
  m.append(sphere, place({0, 0, j.length * 0.5f}, {0.5f, 0.45f, 0.6f * j.noseScale}), s);
  // Cockpit.
  m.append(sphere, place({0, 0.2f, j.length * 0.2f}, {0.3f, 0.25f, 0.6f}), glm::vec4(0.2f, 0.7f, 1.0f, 0.3f));
  // Wings, swept back.
  for (float side : {-1.0f, 1.0f}) {
    const float half = j.span * 0.5f;
    // Before the turn the box spans from the middle of the fuselage to the tip. The turn has
    // opposite signs on the two sides, which takes both tips toward the tail.
    m.append(box, place({side * half * 0.5f, -0.05f, j.wingZ}, {half, 0.06f, 0.7f}, {0, side * j.sweep, 0}),
             p);
    // The tip piece sits 0.45 * half further out than the wing's centre and moves back by the
    // sweep over that distance: for jet 0, z is -0.2 - 0.364 * 0.45 = -0.36.
    m.append(box,
             place({side * half * 0.95f, -0.05f, j.wingZ - std::tan(glm::radians(j.sweep)) * half * 0.45f},
                   {0.15f, 0.08f, 0.5f}),
             s);
    if (j.canards)
      m.append(box, place({side * 0.45f, 0.0f, j.length * 0.32f}, {0.5f, 0.04f, 0.25f}, {0, side * 20.0f, 0}),
               s);
  }
  // Fins.
  if (j.twinFin) {
    // The -25 degrees lean the tops back; the turn about z leans the two fins toward each other.
    for (float side : {-1.0f, 1.0f})
      m.append(box,
               place({side * 0.25f, 0.4f, -j.length * 0.38f}, {0.05f, 0.6f, 0.5f}, {-25, 0, side * 12.0f}),
               s);
  } else {
    m.append(box, place({0, 0.45f, -j.length * 0.38f}, {0.06f, 0.7f, 0.55f}, {-25, 0, 0}), s);
  }
  // Engine glow: full-bright discs at the tail.
  const glm::vec4 glow(0.4f, 0.9f, 1.0f, 1.0f);
  // A disc is 2 * 0.06 = 0.12 thick and centred 0.05 behind the tail, so it reaches 0.01 into the
  // fuselage and leaves no gap.
  if (j.twinEngine) {
    for (float side : {-1.0f, 1.0f})
      m.append(cyl, place({side * 0.18f, 0, -j.length * 0.5f - 0.05f}, {0.28f, 0.06f, 0.28f}, {90, 0, 0}),
               glow);
  } else {
    m.append(cyl, place({0, 0, -j.length * 0.5f - 0.05f}, {0.4f, 0.06f, 0.4f}, {90, 0, 0}), glow);
  }
  // The whole jet reads one point of a texture, so its parts differ by vertex colour alone.
  for (Vertex& v : m.vertices) v.uv = glm::vec2(0.0f);
  return m;
}

// Has to stay in step with buildMesh() and the aliases in meshName(): a new shape goes into both.
const std::vector<std::string>& meshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n{"box",  "cube",  "sphere", "cylinder", "ring",
                               "quad", "plane", "coin",   "star",     "button"};
    for (int i = 0; i < 10; ++i) n.push_back("jet" + std::to_string(i));
    n.push_back("jet");
    return n;
  }();
  return names;
}

std::string meshName(const std::string& rawName) {
  const std::string name = lower(rawName);
  if (name == "cube") return "box";
  if (name == "jet") return "jet0";
  return name;
}

namespace {

// The segments of each level of the round meshes, finest first, and the
// pixel radius each level suits. A polygon of n sides on a circle of R pixels
// strays from it by R (1 - cos(pi / n)): the limits keep that near 0.75 px,
// for the tube of a ring (0.14 of its radius) and a rounded box's edges too.
struct Detail {
  std::string_view name;
  // Arguments of the make function: rings and segments for the sphere, segments and sides for the
  // ring, otherwise one count and an unused 0.
  std::array<std::array<int, 2>, kDetailLevels> segments;
  // The largest radius a level suits: a sphere of 18 segments at 49 pixels strays by 49 * (1 -
  // cos(10 degrees)) = 0.74 px.
  std::array<float, kDetailLevels> pixels;
};
constexpr float kAny = 1e30f;
constexpr std::array<Detail, 5> kDetails{{
    {"ring", {{{48, 12}, {28, 10}, {16, 6}}}, {kAny, 119, 39}},
    {"sphere", {{{16, 24}, {12, 18}, {8, 12}}}, {kAny, 49, 22}},
    {"cylinder", {{{24, 0}, {14, 0}, {10, 0}}}, {kAny, 30, 15}},
    {"coin", {{{32, 0}, {18, 0}, {12, 0}}}, {kAny, 49, 22}},
    {"button", {{{4, 0}, {2, 0}, {1, 0}}}, {kAny, 71, 19}},
}};

const Detail* detailOf(const std::string& name) {
  for (const Detail& d : kDetails)
    if (d.name == name) return &d;
  return nullptr;
}

} // namespace

int detailLevels(const std::string& rawName) { return detailOf(meshName(rawName)) ? kDetailLevels : 1; }

float detailPixels(const std::string& rawName, int level) {
  const Detail* d = detailOf(meshName(rawName));
  // Tested before the table, so the finest level suits any size, whatever the name. A level that
  // does not exist gets 0: "sphere" at 1 gives 49, "box" at 1 gives 0.
  if (level == 0) return kAny;
  if (!d || level < 0 || level >= kDetailLevels) return 0.0f;
  return d->pixels[static_cast<std::size_t>(level)];
}

std::optional<MeshData> buildMesh(const std::string& rawName, int detail) {
  const std::string name = meshName(rawName);
  const Detail* d = detailOf(name);
  const int level = d ? std::clamp(detail, 0, kDetailLevels - 1) : 0;
  // A shape that calls pick() needs a row in kDetails, or it would be built from 0 segments.
  // "Sphere" at detail 5 is clamped to level 2 and becomes makeSphere(8, 12).
  auto pick = [&](std::size_t k) { return d ? d->segments[static_cast<std::size_t>(level)][k] : 0; };
  if (name == "box") return makeBox();
  if (name == "sphere") return makeSphere(pick(0), pick(1));
  if (name == "cylinder") return makeCylinder(pick(0));
  if (name == "ring") return makeRing(pick(0), pick(1));
  if (name == "quad") return makeQuad();
  if (name == "plane") return makePlane();
  if (name == "star") return makeStar();
  if (name == "button") return makeRoundedBox(0.12f, pick(0));
  if (name == "coin") {
    MeshData m;
    // The height of 2 shrinks to a thickness of 0.1, and the turn about x makes the flat sides
    // look along z.
    m.append(makeCylinder(pick(0)), place({0, 0, 0}, {1, 0.05f, 1}, {90, 0, 0}));
    return m;
  }
  // Takes exactly one digit, so "jet10" is refused; a bare "jet" is already "jet0" here.
  if (name.size() == 4 && name.rfind("jet", 0) == 0 && std::isdigit(static_cast<unsigned char>(name[3])))
    return makeJet(name[3] - '0');
  return std::nullopt;
}

} // namespace velora::render
