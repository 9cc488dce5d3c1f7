// The shared JSON reader: the nesting limits, and values checked as the type
// they are kept in, each problem named by its place.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/fields.h"
#include "platform/json_read.h"
#include "platform/registry.h"
#include "platform/scene.h"

using namespace velora;

namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonRead, TextNestedPastTheLimitIsRefusedAtItsPlace) {
  struct Case {
    std::string text;
    const char* where; // nullptr: it parses
  };
  const Case cases[] = {
      {nested(kMaxJsonDepth), nullptr},
      {"\n  " + nested(kMaxJsonDepth + 1), "line 2, column 259"},
      {nested(50000), "line 1, column 257"},
      {"[\"" + std::string(1000, '[') + "\"]", nullptr}, // brackets in a string do not nest
      {"{\"a\": [1, 2,]}", "line 1, column 13"},
      {"[1, 1e400]", "line 1, column 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      parseJson(c.text);
      EXPECT_EQ(c.where, nullptr) << "accepted";
    } catch (const JsonError& e) {
      ASSERT_NE(c.where, nullptr) << e.what();
      EXPECT_EQ(e.where, c.where) << e.what();
    }
  }
}

// The parser alone takes a NUL for the end of the text ("unexpected end of
// input"); it is named for what it is, where it is.
TEST(JsonRead, ARawNulByteIsNamedAtItsPlace) {
  using namespace std::string_literals;
  const std::pair<std::string, const char*> cases[] = {
      {"{\"a\": \"x\0y\"}"s, "line 1, column 9"},
      {"[1,\n\0 2]"s, "line 2, column 1"},
      {"{}\0"s, "line 1, column 3"},
  };
  for (const auto& [text, where] : cases) {
    try {
      parseJson(text);
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      EXPECT_EQ(e.where, where);
      EXPECT_NE(e.problem.find("a NUL byte"), std::string::npos) << e.what();
    }
  }
}

TEST(JsonRead, ValuesAreCheckedAsTheTypeTheyAreKeptIn) {
  struct Case {
    const char* json;
    void (*read)(const JsonReader&);
    const char* where; // nullptr: it reads
  };
  const Case cases[] = {
      {R"({"v": 3.4028235e38})", [](const JsonReader& r) { r["v"].number(); }, nullptr},
      {R"({"v": 3.5e38})", [](const JsonReader& r) { r["v"].number(); }, "x.v"},
      {R"({"v": 2147483648})", [](const JsonReader& r) { r["v"].whole(); }, "x.v"},
      {R"({"v": 2.5})", [](const JsonReader& r) { r["v"].whole(); }, "x.v"},
      {R"({"v": -2147483648.0})", [](const JsonReader& r) { r["v"].whole(); }, nullptr},
      {R"({"v": ""})", [](const JsonReader& r) { r["v"].name(); }, "x.v"},
      {R"({"v": ""})", [](const JsonReader& r) { r["v"].text(); }, nullptr},
      {R"({"v": [1, 2]})", [](const JsonReader& r) { r["v"].vec<3>(); }, "x.v"},
      {R"({"v": [1, 1e39, 2]})", [](const JsonReader& r) { r["v"].vec<3>(); }, "x.v[1]"},
      {R"({"v": [[0, {"w": true}]]})", [](const JsonReader& r) { r["v"][0][1]["w"].number(); },
       "x.v[0][1].w"},
      {R"({"v": 1})", [](const JsonReader& r) { r["w"]; }, "x"},
      {R"({"v": 1, "w": 2})", [](const JsonReader& r) { r.onlyKeys({"v"}); }, "x.w"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Json j = Json::parse(c.json);
    try {
      c.read(JsonReader(j, "x"));
      EXPECT_EQ(c.where, nullptr) << "accepted";
    } catch (const JsonError& e) {
      ASSERT_NE(c.where, nullptr) << e.what();
      EXPECT_EQ(e.where, c.where) << e.what();
    }
  }
}

// Scenes may also be built in memory, past any text limit: the object reader
// stops at its own limit.
TEST(JsonRead, ObjectsNestedPastTheLimitAreRefusedAtTheirPlace) {
  ComponentRegistry registry;
  SceneLibrary scenes(registry);
  auto chain = [](int depth) {
    Json root = {{"name", "a"}};
    Json* o = &root;
    for (int i = 1; i < depth; ++i) {
      (*o)["children"] = Json::array({Json{{"name", "a"}}});
      o = &(*o)["children"][0];
    }
    return Json{{"objects", Json::array({std::move(root)})}};
  };
  EXPECT_NO_THROW(scenes.addScene("S", chain(kMaxObjectDepth), "S"));
  std::string where = "T.objects[0]";
  for (int i = 1; i <= kMaxObjectDepth; ++i) where += ".children[0]";
  try {
    scenes.addScene("T", chain(10000), "T");
    ADD_FAILURE() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.where, where);
  }
}

} // namespace

// What the game writes as a float reads back as the same float through JSON
// text, also where the shortest decimal's nearest double would round away.
TEST(JsonRead, FloatsWrittenReadBackBitForBit) {
  const std::uint32_t bits[] = {0x15ae43fd, 0x95ae43fd, 0x3c888889 /* 1/60 */,
                                0x00000001, 0x7f7fffff, 0x80000000};
  for (std::uint32_t b : bits) {
    const float v = std::bit_cast<float>(b);
    const Json back = parseJson(floatJson(v).dump());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(JsonReader(back, "x").number()), b) << floatJson(v).dump();
  }
}
