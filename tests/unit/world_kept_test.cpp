// The world keeps each object's world placement and activity between
// questions: whatever changes an object or one above it (a move, a turn, a
// scale, switching it off, a new parent), the next answer is the one the
// chain of parents gives, and a collider moved by its parent alone is
// placed again in the physics layer.
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

using namespace velora;

namespace {

glm::mat4 local(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.localRotation());
  m[0] *= t.localScale().x;
  m[1] *= t.localScale().y;
  m[2] *= t.localScale().z;
  m[3] = glm::vec4(t.localPosition(), 1.0f);
  return m;
}

struct listener : Component {
  int contacts = 0;
  void onContact(ObjRef) override { ++contacts; }
  VELORA_FIELDS(contacts)
};

struct KeptPlacement : velora::testing::EngineTest {
  void SetUp() override {
    registry.add<listener>("listener");
    scene("k", R"({"objects": [
      {"name": "grand", "position": [1, 2, 3], "euler": [10, 20, 30], "scale": [2, 2, 2], "children": [
        {"name": "parent", "position": [0, 1, 0], "euler": [0, 45, 0], "children": [
          {"name": "child", "position": [0, 0, 2], "scale": [3, 3, 3],
           "collider": {"box": [1, 1, 1]}}]}]},
      {"name": "other", "position": [-5, 0, 0]},
      {"name": "target", "position": [0, 0, 40], "collider": {"box": [1, 1, 1]},
       "components": [{"type": "listener"}]}]})");
    boot("k");
    frames();
  }
  ObjRef find(const char* n) { return engine->find(n); }
  // The child's placement from its chain of parents, worked out here (the
  // scales are even, so that it is a turn times a scale).
  glm::mat4 chain() {
    const World& w = engine->world();
    glm::mat4 m(1.0f);
    for (const GameObject* o = w.get(find("child").id()); o; o = w.get(o->transform.parent()))
      m = local(o->transform) * m;
    return m;
  }
  void expectCurrent(const std::string& after) {
    const glm::mat4 m = chain();
    const Vec3 p = find("child").position();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], m[3][i], 1e-4f) << after << ", axis " << i;
    const Quat q = find("child").rotation();
    const glm::mat3 turned = glm::mat3_cast(q);
    const Vec3 scale = engine->world().lossyScale(find("child").id());
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(turned[c][r] * scale[c], m[c][r], 1e-4f) << after << ", column " << c << " row " << r;
  }
};

TEST_F(KeptPlacement, EveryChangeAboveOrAtTheObjectShowsInItsNextAnswer) {
  World& w = engine->world();
  auto at = [&](const char* n) -> GameObject& { return *w.get(find(n).id()); };
  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"grand moved",
       [&] {
         find("grand").setLocalPosition({4, -1, 7});
       }},
      {"grand turned",
       [&] {
         find("grand").setLocalRotation(eulerToQuat({0, 0, 80}));
       }},
      {"grand scaled",
       [&] {
         find("grand").setLocalScale({0.5f, 0.5f, 0.5f});
       }},
      {"parent moved in the world",
       [&] {
         find("parent").setPosition({9, 9, 9});
       }},
      {"parent turned in the world",
       [&] {
         find("parent").setRotation(eulerToQuat({30, 0, 0}));
       }},
      {"child moved",
       [&] {
         find("child").translate({1, 0, 0}, Space::Self);
       }},
      {"parent moved under another", [&] { w.setParent(find("parent").id(), find("other").id()); }},
      {"child's parent gone", [&] { w.setParent(find("child").id(), {}); }},
      {"child under grand", [&] { w.setParent(find("child").id(), find("grand").id()); }},
      {"grand moved by a setter of the world",
       [&] {
         w.setLocalPosition(at("grand"), {0, 0, -3});
       }},
  };
  expectCurrent("at the start");
  for (const auto& [what, change] : changes) {
    expectCurrent("before: " + what); // asked once, so that it is kept
    change();
    expectCurrent(what);
  }
}

TEST_F(KeptPlacement, SwitchingAnObjectAboveOffAndOnShowsBelow) {
  const ObjRef child = find("child");
  EXPECT_TRUE(child.activeInScene());
  find("grand").setActive(false);
  EXPECT_FALSE(child.activeInScene());
  EXPECT_FALSE(find("parent").activeInScene());
  find("parent").setActive(false);
  find("grand").setActive(true);
  EXPECT_FALSE(child.activeInScene());
  EXPECT_TRUE(find("grand").activeInScene());
  engine->world().setParent(child.id(), find("other").id());
  EXPECT_TRUE(child.activeInScene()); // out from under the switched-off parent
  find("other").setActive(false);
  EXPECT_FALSE(child.activeInScene());
}

TEST_F(KeptPlacement, AColliderMovedByItsParentAloneMeetsWhatItReaches) {
  frames(3); // the child's placement is with the physics layer, and kept
  auto* heard = static_cast<listener*>(engine->component(find("target").id(), "listener"));
  EXPECT_EQ(heard->contacts, 0);
  // Only the grandparent moves: the child is carried onto the target.
  const Vec3 offset = find("child").position() - find("grand").position();
  find("grand").setPosition(Vec3(0, 0, 40) - offset);
  frames();
  EXPECT_EQ(heard->contacts, 1);
  // Switched off and on again where it stands, it meets the target anew.
  find("parent").setActive(false);
  frames();
  find("parent").setActive(true);
  frames();
  EXPECT_EQ(heard->contacts, 2);
}

} // namespace
