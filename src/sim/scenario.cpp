#include "sim/scenario.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/random.h"
#include "platform/registry.h"
#include "sim/compare.h"
#include "sim/process.h"

namespace velora::sim {

using Json = nlohmann::json;

struct Scenario::Step {
  std::string verb;
  Json arg;
  std::string where;
  // Parsed forms, by verb.
  int frames = 0;
  float dt = 0.0f;
  bool flag = false;
  Key key = Key::LeftArrow;
  std::vector<std::pair<Path, Json>> values; // set, expect
  std::vector<Path> paths;                   // print
  std::string name, other, scene;
  const ComponentType* component = nullptr;
  const OpInfo* op = nullptr;
  InputState input; // the input fields this step sets
  AdKind adKind = AdKind::Banner;
  std::string eventName, message;
  Json object; // the object verb's keys
};

namespace {

std::string lineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

bool isVec(const Json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (const Json& e : j)
    if (!e.is_number()) return false;
  return true;
}

Vec3 toVec3(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

} // namespace

Scenario::Scenario(const std::string& file, const ComponentRegistry& registry)
    : file_(file), registry_(registry) {
  std::ifstream in(file);
  if (!in) throw InvalidScenario(file + ": cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw InvalidScenario(file + ": " + lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                          ": not valid JSON: " + e.what());
  }
  parse(root);
}

Scenario::~Scenario() = default;

void Scenario::invalid(const std::string& where, const std::string& what) const {
  throw InvalidScenario(file_ + ": " + where + ": " + what);
}

void Scenario::parse(const Json& root) {
  if (!root.is_object()) invalid("top level", "a scenario is a JSON object");
  static const char* const keys[] = {"scenes", "build", "start", "frame_time", "physics_step", "seed",
                                     "random", "prefs", "set",   "steps",      "description"};
  for (auto it = root.begin(); it != root.end(); ++it)
    if (std::find(std::begin(keys), std::end(keys), it.key()) == std::end(keys))
      invalid(it.key(), "unknown key");

  scenes_ = std::make_unique<SceneLibrary>(registry_);
  try {
    scenes_->loadGameAssets(VELORA_ASSETS_DIR);
  } catch (const SceneError& e) {
    throw InvalidScenario(std::string("game assets: ") + e.what());
  }
  std::vector<std::string> inline_;
  if (root.contains("scenes")) {
    const Json& s = root["scenes"];
    if (!s.is_object()) invalid("scenes", "expected an object of scenes by name");
    for (auto it = s.begin(); it != s.end(); ++it) {
      try {
        scenes_->addScene(it.key(), it.value(), "scenes." + it.key());
      } catch (const SceneError& e) {
        invalid(e.where, std::string(e.what()).substr(e.where.size() + 2));
      }
      inline_.push_back(it.key());
    }
  }
  if (root.contains("build")) {
    const Json& b = root["build"];
    if (!b.is_array()) invalid("build", "expected an array of scene names");
    scenes_->build.clear();
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (!b[i].is_string() || !scenes_->scene(b[i].get<std::string>()))
        invalid("build[" + std::to_string(i) + "]", "unknown scene " + b[i].dump());
      scenes_->build.push_back(b[i].get<std::string>());
    }
  } else {
    for (const std::string& n : inline_)
      if (scenes_->buildIndex(n) < 0) scenes_->build.push_back(n);
  }
  if (!root.contains("start") || !root["start"].is_string())
    invalid("start", "the start scene's name is required");
  start_ = root["start"].get<std::string>();
  if (!scenes_->scene(start_)) invalid("start", "unknown scene \"" + start_ + "\"");
  auto positive = [&](const char* key, float& out) {
    if (!root.contains(key)) return;
    if (!root[key].is_number() || !(root[key].get<double>() > 0)) invalid(key, "expected a number above 0");
    out = root[key].get<float>();
  };
  positive("frame_time", frameTime_);
  positive("physics_step", physicsStep_);
  if (root.contains("seed")) {
    if (!root["seed"].is_number_integer()) invalid("seed", "expected a whole number");
    seed_ = static_cast<std::uint32_t>(root["seed"].get<std::int64_t>());
  }
  if (root.contains("random")) {
    const Json& r = root["random"];
    if (!r.is_array()) invalid("random", "expected an array of numbers");
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (!r[i].is_number()) invalid("random[" + std::to_string(i) + "]", "expected a number");
      random_.push_back(r[i].get<double>());
    }
  }
  if (root.contains("prefs")) {
    const Json& p = root["prefs"];
    if (!p.is_object()) invalid("prefs", "expected an object of key -> number");
    for (auto it = p.begin(); it != p.end(); ++it) {
      if (!it.value().is_number()) invalid("prefs." + it.key(), "expected a number");
      prefs_[it.key()] = it.value().get<float>();
    }
  }
  if (root.contains("set")) {
    const Json& s = root["set"];
    if (!s.is_object()) invalid("set", "expected an object of path -> value");
    for (auto it = s.begin(); it != s.end(); ++it) {
      try {
        Path p = parsePath(it.key(), *scenes_);
        if (p.kind != Path::Kind::ClassField && p.kind != Path::Kind::Pref)
          throw std::invalid_argument("only class-level fields and pref: keys can be set here");
        checkWrite(p, it.value(), false);
        set_.emplace_back(std::move(p), it.value());
      } catch (const std::invalid_argument& e) {
        invalid("set." + it.key(), e.what());
      }
    }
  }
  if (!root.contains("steps") || !root["steps"].is_array()) invalid("steps", "an array of steps is required");
  const Json& steps = root["steps"];
  for (std::size_t i = 0; i < steps.size(); ++i)
    steps_.push_back(
        parseStep(steps[i], "steps[" + std::to_string(i) + "] (step " + std::to_string(i + 1) + ")"));
}

Scenario::Step Scenario::parseStep(const Json& s, const std::string& where) {
  if (!s.is_object() || s.empty()) invalid(where, "a step is an object with one verb");
  static const std::map<std::string, std::vector<std::string>> verbs = {
      {"frames", {"dt"}},   {"key", {"held"}},      {"remote", {}},
      {"pointer", {}},      {"pointer_held", {}},   {"mouse_x", {}},
      {"accel", {}},        {"gyro", {}},           {"touches", {}},
      {"screen", {}},       {"press", {}},          {"release", {}},
      {"contact", {}},      {"app_pause", {}},      {"call", {}},
      {"load", {}},         {"destroy", {}},        {"object", {"active", "position", "euler"}},
      {"set", {}},          {"restart", {"scene"}}, {"ads", {}},
      {"ads_complete", {}}, {"ads_event", {}},      {"ping", {}},
      {"clear", {}},        {"expect", {}},         {"print", {}}};
  Step st;
  st.where = where;
  for (auto it = s.begin(); it != s.end(); ++it) {
    if (verbs.count(it.key())) {
      if (!st.verb.empty())
        invalid(where, "a step has one verb, not \"" + st.verb + "\" and \"" + it.key() + "\"");
      st.verb = it.key();
    }
  }
  if (st.verb.empty()) invalid(where, "unknown verb \"" + s.begin().key() + "\"");
  for (auto it = s.begin(); it != s.end(); ++it) {
    const auto& extra = verbs.at(st.verb);
    if (it.key() != st.verb && std::find(extra.begin(), extra.end(), it.key()) == extra.end())
      invalid(where + "." + it.key(), "not a key of a \"" + st.verb + "\" step");
  }
  st.arg = s[st.verb];
  const Json& a = st.arg;
  const std::string w = where + "." + st.verb;
  auto need = [&](bool ok, const std::string& what) {
    if (!ok) invalid(w, "expected " + what + ", got " + a.dump());
  };
  auto knownObject = [&](const Json& n, const std::string& at) {
    if (!n.is_string()) invalid(at, "expected an object's name");
    if (!scenes_->knowsObject(n.get<std::string>()))
      invalid(at, "unknown object \"" + n.get<std::string>() + "\"");
    return n.get<std::string>();
  };
  const std::string& v = st.verb;
  if (v == "frames") {
    need(isInt32(a) && a.get<double>() >= 0, "a whole number of frames");
    st.frames = a.get<int>();
    st.dt = frameTime_;
    if (s.contains("dt")) {
      if (!s["dt"].is_number() || s["dt"].get<double>() < 0)
        invalid(where + ".dt", "expected a number of seconds");
      st.dt = s["dt"].get<float>();
    }
  } else if (v == "key") {
    need(a.is_string() && keyFromName(a.get<std::string>(), st.key),
         "a key name (LeftArrow, RightArrow, UpArrow, DownArrow, Escape)");
    if (!s.contains("held") || !s["held"].is_boolean()) invalid(where + ".held", "expected true or false");
    st.flag = s["held"].get<bool>();
  } else if (v == "remote" || v == "pointer_held" || v == "release" || v == "app_pause" ||
             v == "ads_complete" || v == "clear") {
    need(a.is_boolean(), "true or false");
    st.flag = a.get<bool>();
  } else if (v == "pointer") {
    need(isVec(a, 2), "[x, y]");
  } else if (v == "mouse_x") {
    need(a.is_number(), "a number");
  } else if (v == "accel") {
    need(isVec(a, 3), "[x, y, z]");
  } else if (v == "gyro") {
    need(isVec(a, 4), "[x, y, z, w]");
  } else if (v == "screen") {
    need(isVec(a, 2) && isInt32(a[0]) && isInt32(a[1]) && a[0].get<double>() > 0 && a[1].get<double>() > 0,
         "[width, height] in whole pixels");
  } else if (v == "touches") {
    need(a.is_array(), "an array of touches");
    for (std::size_t i = 0; i < a.size(); ++i) {
      const Json& t = a[i];
      const std::string tw = w + "[" + std::to_string(i) + "]";
      TouchPhase phase;
      if (!t.is_object() || !t.contains("x") || !t.contains("y") || !t.contains("phase") || t.size() != 3 ||
          !t["x"].is_number() || !t["y"].is_number() || !t["phase"].is_string() ||
          !touchPhaseFromName(t["phase"].get<std::string>(), phase))
        invalid(tw, "expected {\"x\": X, \"y\": Y, \"phase\": began|moved|stationary|ended}");
      st.input.touches.push_back({{t["x"].get<float>(), t["y"].get<float>()}, phase});
    }
  } else if (v == "press" || v == "destroy") {
    st.name = knownObject(a, w);
  } else if (v == "contact") {
    need(a.is_array() && a.size() == 2, "[A, B]");
    st.name = knownObject(a[0], w + "[0]");
    st.other = knownObject(a[1], w + "[1]");
  } else if (v == "call") {
    need(a.is_string(), "\"NAME/COMPONENT.OPERATION\"");
    const std::string c = a.get<std::string>();
    const auto slash = c.find('/');
    const auto dot = c.find('.', slash == std::string::npos ? 0 : slash);
    need(slash != std::string::npos && dot != std::string::npos, "\"NAME/COMPONENT.OPERATION\"");
    st.name = knownObject(Json(c.substr(0, slash)), w);
    st.component = scenes_->registry().find(c.substr(slash + 1, dot - slash - 1));
    if (!st.component) invalid(w, "unknown component \"" + c.substr(slash + 1, dot - slash - 1) + "\"");
    st.op = st.component->op(c.substr(dot + 1));
    if (!st.op)
      invalid(w,
              "unknown operation \"" + c.substr(dot + 1) + "\" of component \"" + st.component->name + "\"");
  } else if (v == "load") {
    need(a.is_string(), "a scene name");
    if (!scenes_->scene(a.get<std::string>())) invalid(w, "unknown scene \"" + a.get<std::string>() + "\"");
    st.scene = a.get<std::string>();
  } else if (v == "object") {
    st.name = knownObject(a, w);
    if (s.contains("active") && !s["active"].is_boolean())
      invalid(where + ".active", "expected true or false");
    if (s.contains("position") && !isVec(s["position"], 3))
      invalid(where + ".position", "expected [x, y, z]");
    if (s.contains("euler") && !isVec(s["euler"], 3)) invalid(where + ".euler", "expected [x, y, z]");
    st.object = s;
  } else if (v == "set" || v == "expect") {
    need(a.is_object(), "an object of path -> value");
    for (auto it = a.begin(); it != a.end(); ++it) {
      try {
        Path p = parsePath(it.key(), *scenes_);
        if (v == "set")
          checkWrite(p, it.value(), true);
        else
          checkExpectation(p, it.value());
        st.values.emplace_back(std::move(p), it.value());
      } catch (const std::invalid_argument& e) {
        invalid(w + "." + it.key(), e.what());
      }
    }
  } else if (v == "print") {
    need(a.is_array(), "an array of paths");
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!a[i].is_string()) invalid(w + "[" + std::to_string(i) + "]", "expected a path");
      try {
        st.paths.push_back(parsePath(a[i].get<std::string>(), *scenes_));
      } catch (const std::invalid_argument& e) {
        invalid(w + "[" + std::to_string(i) + "]", e.what());
      }
    }
  } else if (v == "restart") {
    need(a.is_string() && (a == "crash" || a == "clean"), "\"crash\" or \"clean\"");
    st.flag = a == "clean";
    st.scene = start_;
    if (s.contains("scene")) {
      if (!s["scene"].is_string() || !scenes_->scene(s["scene"].get<std::string>()))
        invalid(where + ".scene", "unknown scene " + s["scene"].dump());
      st.scene = s["scene"].get<std::string>();
    }
  } else if (v == "ads") {
    need(a.is_object(), "{\"interstitial\": R, \"rewarded\": R, \"video\": R}");
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (it.key() != "interstitial" && it.key() != "rewarded" && it.key() != "video")
        invalid(w + "." + it.key(), "unknown ad network");
      if (it.value() != "ready" && it.value() != "none")
        invalid(w + "." + it.key(), "expected \"ready\" or \"none\"");
    }
  } else if (v == "ads_event") {
    need(a.is_object() && a.contains("kind") && a.contains("name") && a["kind"].is_string() &&
             a["name"].is_string(),
         "{\"kind\": K, \"name\": N, \"message\": M}");
    for (auto it = a.begin(); it != a.end(); ++it)
      if (it.key() != "kind" && it.key() != "name" && it.key() != "message")
        invalid(w + "." + it.key(), "unknown key");
    const std::string k = a["kind"].get<std::string>();
    static const std::map<std::string, AdKind> kinds = {{"banner", AdKind::Banner},
                                                        {"interstitial", AdKind::Interstitial},
                                                        {"rewarded", AdKind::Rewarded},
                                                        {"native", AdKind::Native}};
    if (!kinds.count(k)) invalid(w + ".kind", "expected banner, interstitial, rewarded or native");
    st.adKind = kinds.at(k);
    st.eventName = a["name"].get<std::string>();
    if (a.contains("message")) {
      if (!a["message"].is_string()) invalid(w + ".message", "expected a string");
      st.message = a["message"].get<std::string>();
    }
  } else if (v == "ping") {
    need(a == "reply", "\"reply\"");
  }
  return st;
}

int Scenario::run() {
  Random random(seed_);
  random.script(std::deque<double>(random_.begin(), random_.end()));
  Process proc(*scenes_, prefs_, random, physicsStep_);
  proc.start();
  for (const auto& [path, value] : set_) writePath(path, value, proc);
  proc.engine().loadScene(start_);

  InputState input;
  int failures = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    try {
      if (s.verb == "frames") {
        for (int f = 0; f < s.frames; ++f) {
          proc.engine().wantedInput = input;
          proc.engine().frame(s.dt);
        }
      } else if (s.verb == "key") {
        input.keys[static_cast<int>(s.key)] = s.flag;
      } else if (s.verb == "remote") {
        input.remote = s.flag;
      } else if (s.verb == "pointer") {
        input.pointer = {s.arg[0].get<float>(), s.arg[1].get<float>()};
      } else if (s.verb == "pointer_held") {
        input.pointerHeld = s.flag;
      } else if (s.verb == "mouse_x") {
        input.mouseX = s.arg.get<float>();
      } else if (s.verb == "accel") {
        input.accel = toVec3(s.arg);
      } else if (s.verb == "gyro") {
        input.gyro =
            Quat(s.arg[3].get<float>(), s.arg[0].get<float>(), s.arg[1].get<float>(), s.arg[2].get<float>());
      } else if (s.verb == "touches") {
        input.touches = s.input.touches;
      } else if (s.verb == "screen") {
        input.screen = {s.arg[0].get<int>(), s.arg[1].get<int>()};
      } else if (s.verb == "press") {
        proc.engine().pressObject(s.name);
      } else if (s.verb == "release") {
        if (s.flag) proc.engine().releasePointer();
      } else if (s.verb == "contact") {
        proc.engine().contact(s.name, s.other);
      } else if (s.verb == "app_pause") {
        if (s.flag) proc.engine().applicationPause();
      } else if (s.verb == "call") {
        Component* c = proc.engine().component(proc.engine().world().find(s.name), s.component->name);
        if (c)
          s.op->call(*c);
        else
          std::cerr << file_ << ": step " << i + 1 << ": no live object \"" << s.name << "\" with a "
                    << s.component->name << " component; nothing called\n";
      } else if (s.verb == "load") {
        proc.engine().loadScene(s.scene);
      } else if (s.verb == "destroy") {
        proc.engine().destroyAtFrameEnd(s.name);
      } else if (s.verb == "object") {
        ObjRef o = proc.engine().find(s.name);
        if (s.object.contains("active")) o.setActive(s.object["active"].get<bool>());
        if (s.object.contains("position")) o.setLocalPosition(toVec3(s.object["position"]));
        if (s.object.contains("euler")) o.setLocalEulerAngles(toVec3(s.object["euler"]));
      } else if (s.verb == "set") {
        for (const auto& [path, value] : s.values) writePath(path, value, proc);
      } else if (s.verb == "restart") {
        if (s.flag)
          proc.quitCleanly();
        else
          proc.crash();
        input = InputState{};
        proc.start();
        proc.engine().loadScene(s.scene);
      } else if (s.verb == "ads") {
        for (auto it = s.arg.begin(); it != s.arg.end(); ++it) {
          const bool ready = it.value() == "ready";
          if (it.key() == "interstitial") proc.ads.interstitial = ready;
          if (it.key() == "rewarded") proc.ads.rewarded = ready;
          if (it.key() == "video") proc.ads.video = ready;
        }
      } else if (s.verb == "ads_complete") {
        if (s.flag) proc.ads.send(AdKind::Rewarded, "onRewardedVideoCompleted", "");
      } else if (s.verb == "ads_event") {
        proc.ads.send(s.adKind, s.eventName, s.message);
      } else if (s.verb == "ping") {
        proc.ping.reply = true;
      } else if (s.verb == "clear") {
        if (s.flag) {
          proc.log.clear();
          proc.ads.calls.clear();
          proc.audio.plays.clear();
        }
      } else if (s.verb == "expect") {
        for (const auto& [path, expected] : s.values) {
          const Json actual = readPath(path, proc);
          if (!holds(expected, actual)) {
            ++failures;
            std::cerr << file_ << ": step " << i + 1 << ": " << path.text << ": expected " << expected.dump()
                      << ", actual " << (actual.is_discarded() ? "null" : actual.dump()) << "\n";
          }
        }
      } else if (s.verb == "print") {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        for (const Path& p : s.paths) {
          const Json v = readPath(p, proc);
          line[p.text] =
              v.is_discarded() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(v.dump());
        }
        std::cout << line.dump() << std::endl;
      }
    } catch (const ScriptedDrawError& e) {
      invalid("random (during step " + std::to_string(i + 1) + ")", e.what());
    } catch (const std::runtime_error& e) {
      invalid("step " + std::to_string(i + 1), e.what());
    }
  }
  return failures;
}

} // namespace velora::sim
