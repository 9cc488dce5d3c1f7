#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace velora {

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw SceneError(where, what); }

void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
  if (!j.is_object()) fail(where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      fail(where + "." + it.key(), "unknown key");
}

float number(const Json& j, const std::string& where) {
  if (!j.is_number()) fail(where, "expected a number");
  const double v = j.get<double>();
  if (!std::isfinite(static_cast<float>(v))) fail(where, "number out of range");
  return static_cast<float>(v);
}

std::string text(const Json& j, const std::string& where) {
  if (!j.is_string() || j.get<std::string>().empty()) fail(where, "expected a non-empty string");
  return j.get<std::string>();
}

template <int N> glm::vec<N, float> vec(const Json& j, const std::string& where) {
  static const char* const shapes[] = {"", "", "[u, v]", "[x, y, z]", "[r, g, b, a]"};
  if (!j.is_array() || j.size() != N) fail(where, std::string("expected ") + shapes[N]);
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = number(j[i], where + "[" + std::to_string(i) + "]");
  return v;
}

AnimationClip::Pose pose(const Json& j, const std::string& where) {
  onlyKeys(j, where, {"position", "euler", "scale", "color"});
  AnimationClip::Pose p;
  if (j.contains("position")) p.position = vec<3>(j["position"], where + ".position");
  if (j.contains("euler")) p.euler = vec<3>(j["euler"], where + ".euler");
  if (j.contains("scale")) p.scale = vec<3>(j["scale"], where + ".scale");
  if (j.contains("color")) p.color = vec<4>(j["color"], where + ".color");
  return p;
}

// Which properties a pose or key sets, as a bit set, for "the same set" checks.
unsigned channels(const AnimationClip::Pose& p) {
  return (p.position ? 1u : 0u) | (p.euler ? 2u : 0u) | (p.scale ? 4u : 0u) | (p.color ? 8u : 0u);
}
unsigned channels(const AnimationClip::Key& k) {
  return (k.offset ? 1u : 0u) | (k.turn ? 2u : 0u) | (k.scale ? 4u : 0u) | (k.color ? 8u : 0u);
}

std::string parameter(const Json& j, const std::string& where, bool& negated) {
  std::string s = text(j, where);
  negated = s[0] == '!';
  if (negated) s.erase(0, 1);
  if (s.empty()) fail(where, "expected a parameter name");
  return s;
}

AnimationClip clip(const Json& j, const std::string& where, const ComponentRegistry* registry) {
  onlyKeys(j, where,
           {"name", "target", "rate", "speed", "when", "move", "rotate", "grow", "scroll", "on", "off",
            "blend", "keys", "events", "length", "loop"});
  AnimationClip c;
  if (!j.contains("name")) fail(where, "a clip needs a \"name\"");
  c.name = text(j["name"], where + ".name");
  if (j.contains("target")) {
    const std::string t = text(j["target"], where + ".target");
    std::size_t start = 0;
    while (start <= t.size()) {
      const std::size_t slash = std::min(t.find('/', start), t.size());
      if (slash == start) fail(where + ".target", "expected child names separated by '/'");
      c.target.push_back(t.substr(start, slash - start));
      start = slash + 1;
    }
  }
  if (j.contains("rate")) {
    bool negated = false;
    c.rate = parameter(j["rate"], where + ".rate", negated);
    if (negated) fail(where + ".rate", "a rate names a float parameter");
  }
  if (j.contains("speed")) c.speed = number(j["speed"], where + ".speed");
  if (j.contains("when")) c.when = parameter(j["when"], where + ".when", c.whenNot);
  if (j.contains("move")) c.move = vec<3>(j["move"], where + ".move");
  if (j.contains("rotate")) c.rotate = vec<3>(j["rotate"], where + ".rotate");
  if (j.contains("grow")) c.grow = vec<3>(j["grow"], where + ".grow");
  if (j.contains("scroll")) c.scroll = vec<2>(j["scroll"], where + ".scroll");

  if (j.contains("on") != j.contains("off")) fail(where, "a pose needs both \"on\" and \"off\"");
  if (j.contains("on")) {
    if (c.when.empty()) fail(where, "a pose (\"on\"/\"off\") needs a \"when\" parameter");
    c.on = pose(j["on"], where + ".on");
    c.off = pose(j["off"], where + ".off");
    if (channels(*c.on) != channels(*c.off)) fail(where, "\"on\" and \"off\" must set the same properties");
  }
  if (j.contains("blend")) {
    c.blend = number(j["blend"], where + ".blend");
    if (c.blend < 0.0f) fail(where + ".blend", "expected a number of seconds, 0 or more");
  }

  float last = 0.0f;
  if (j.contains("keys")) {
    const Json& ks = j["keys"];
    if (!ks.is_array() || ks.empty()) fail(where + ".keys", "expected an array of keys");
    for (std::size_t i = 0; i < ks.size(); ++i) {
      const std::string w = where + ".keys[" + std::to_string(i) + "]";
      onlyKeys(ks[i], w, {"at", "offset", "turn", "scale", "color"});
      AnimationClip::Key k;
      if (!ks[i].contains("at")) fail(w, "a key needs \"at\"");
      k.at = number(ks[i]["at"], w + ".at");
      if (k.at < 0.0f || (i > 0 && k.at <= c.keys.back().at))
        fail(w + ".at", "keys must be in increasing time, from 0");
      if (ks[i].contains("offset")) k.offset = vec<3>(ks[i]["offset"], w + ".offset");
      if (ks[i].contains("turn")) k.turn = vec<3>(ks[i]["turn"], w + ".turn");
      if (ks[i].contains("scale")) k.scale = vec<3>(ks[i]["scale"], w + ".scale");
      if (ks[i].contains("color")) k.color = vec<4>(ks[i]["color"], w + ".color");
      if (channels(k) == 0) fail(w, "a key sets \"offset\", \"turn\", \"scale\" or \"color\"");
      if (i > 0 && channels(k) != channels(c.keys[0])) fail(w, "every key must set the same properties");
      c.keys.push_back(k);
      last = k.at;
    }
  }
  if (j.contains("events")) {
    const Json& es = j["events"];
    if (!es.is_array()) fail(where + ".events", "expected an array of events");
    for (std::size_t i = 0; i < es.size(); ++i) {
      const std::string w = where + ".events[" + std::to_string(i) + "]";
      onlyKeys(es[i], w, {"at", "call"});
      AnimationClip::Event e;
      if (!es[i].contains("at") || !es[i].contains("call")) fail(w, "an event needs \"at\" and \"call\"");
      e.at = number(es[i]["at"], w + ".at");
      if (e.at < 0.0f) fail(w + ".at", "expected a time of 0 or more");
      const std::string call = text(es[i]["call"], w + ".call");
      const std::size_t dot = call.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
        fail(w + ".call", "expected \"COMPONENT.OPERATION\"");
      e.type = call.substr(0, dot);
      e.op = call.substr(dot + 1);
      if (registry) {
        const ComponentType* type = registry->find(e.type);
        if (!type) fail(w + ".call", "unknown component \"" + e.type + "\"");
        if (!type->op(e.op))
          fail(w + ".call", "component \"" + e.type + "\" has no operation \"" + e.op + "\"");
      }
      c.events.push_back(std::move(e));
      last = std::max(last, c.events.back().at);
    }
  }
  c.length = last;
  if (j.contains("length")) {
    c.length = number(j["length"], where + ".length");
    if (c.length < last) fail(where + ".length", "shorter than the clip's last key or event");
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) fail(where + ".loop", "expected true or false");
    c.loop = j["loop"].get<bool>();
  }
  if ((!c.keys.empty() || !c.events.empty()) && c.loop && c.length <= 0.0f)
    fail(where + ".length", "a looping timeline needs a length above 0");
  if (!c.move && !c.rotate && !c.grow && !c.scroll && !c.on && c.keys.empty() && c.events.empty())
    fail(where, "a clip needs something to do (move, rotate, grow, scroll, on/off, keys or events)");
  return c;
}

// --------------------------------------------------------------- sampling

template <class T>
T sample(const std::vector<AnimationClip::Key>& keys, std::optional<T> AnimationClip::Key::*m, float t) {
  if (t <= keys.front().at) return *(keys.front().*m);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].at) {
      const float u = (t - keys[i - 1].at) / (keys[i].at - keys[i - 1].at);
      return *(keys[i - 1].*m) + (*(keys[i].*m) - *(keys[i - 1].*m)) * u;
    }
  }
  return *(keys.back().*m);
}

struct PendingCall {
  ObjectId object;
  const AnimationClip::Event* event;
  std::shared_ptr<const AnimationClipSet> owner; // keeps `event` alive
};

ObjectId resolveTarget(const World& world, ObjectId id, const std::vector<std::string>& path) {
  for (const std::string& name : path) {
    const GameObject* o = world.get(id);
    if (!o) return {};
    ObjectId next;
    for (ObjectId child : o->transform.children)
      if (const GameObject* c = world.get(child); c && c->name == name) {
        next = child;
        break;
      }
    if (!next) return {};
    id = next;
  }
  return id;
}

void applyPose(GameObject& o, const AnimationClip::Pose& off, const AnimationClip::Pose& on, float w) {
  if (on.position) o.transform.localPosition = glm::mix(*off.position, *on.position, w);
  if (on.euler) o.transform.localRotation = eulerToQuat(glm::mix(*off.euler, *on.euler, w));
  if (on.scale) o.transform.localScale = glm::mix(*off.scale, *on.scale, w);
  if (on.color && o.renderer) o.renderer->color = glm::mix(*off.color, *on.color, w);
}

// The timeline's keyed values at time t; additive channels count from zero
// before the clip has started.
void applyKeys(GameObject& o, const AnimationClip& c, std::optional<float> from, std::optional<float> to) {
  const AnimationClip::Key& k0 = c.keys.front();
  if (k0.offset) {
    const Vec3 a = from ? sample(c.keys, &AnimationClip::Key::offset, *from) : Vec3(0.0f);
    const Vec3 b = to ? sample(c.keys, &AnimationClip::Key::offset, *to) : Vec3(0.0f);
    o.transform.localPosition += b - a;
  }
  if (k0.turn) {
    const Quat a = from ? eulerToQuat(sample(c.keys, &AnimationClip::Key::turn, *from)) : Quat(1, 0, 0, 0);
    const Quat b = to ? eulerToQuat(sample(c.keys, &AnimationClip::Key::turn, *to)) : Quat(1, 0, 0, 0);
    o.transform.localRotation = glm::normalize(o.transform.localRotation * glm::inverse(a) * b);
  }
  if (!to) return;
  if (k0.scale) o.transform.localScale = sample(c.keys, &AnimationClip::Key::scale, *to);
  if (k0.color && o.renderer) o.renderer->color = sample(c.keys, &AnimationClip::Key::color, *to);
}

// Events whose moment lies in (from, to] of the unwrapped clip time; every
// moment counts from the start when the clip has just started.
void collectEvents(const AnimationClip& c, ObjectId target, std::optional<float> from, float to,
                   std::vector<PendingCall>& calls) {
  constexpr int kMaxPerFrame = 64; // a huge frame time fires a loop's events a bounded number of times
  for (const AnimationClip::Event& e : c.events) {
    if (!c.loop) {
      if ((!from || e.at > *from) && e.at <= to) calls.push_back({target, &e, {}});
      continue;
    }
    // Loop cycles k with e.at + k * length in (from, to].
    const double len = c.length;
    double k = from ? std::floor((static_cast<double>(*from) - e.at) / len) + 1.0 : 0.0;
    for (int n = 0; n < kMaxPerFrame && e.at + k * len <= to; ++n, k += 1.0)
      calls.push_back({target, &e, {}});
  }
}

void stepClip(Engine& engine, ObjectId self, Animator& a, const AnimationClip& c,
              std::vector<PendingCall>& calls) {
  World& world = engine.world();
  const ObjectId target = resolveTarget(world, self, c.target);
  GameObject* o = world.get(target);
  if (!o) return;
  bool open = true;
  if (!c.when.empty()) {
    auto it = a.bools.find(c.when);
    open = (it != a.bools.end() && it->second) != c.whenNot;
  }
  float speed = c.speed;
  if (!c.rate.empty()) {
    auto it = a.floats.find(c.rate);
    speed *= it == a.floats.end() ? 0.0f : it->second;
  }
  const float dt = engine.deltaTime();
  const float d = dt * speed;

  if (open && d != 0.0f) {
    if (c.move) o->transform.localPosition += *c.move * d;
    if (c.rotate)
      o->transform.localRotation = glm::normalize(o->transform.localRotation * eulerToQuat(*c.rotate * d));
    if (c.grow) o->transform.localScale += *c.grow * d;
    if (c.scroll && o->renderer)
      o->renderer->textureOffset = glm::fract(o->renderer->textureOffset + *c.scroll * d);
  }

  if (c.on) {
    const std::string key = c.name + "/w";
    const float goal = open ? 1.0f : 0.0f;
    auto it = a.clipTime.find(key);
    float w = goal;
    if (it != a.clipTime.end() && c.blend > 0.0f) {
      const float step = dt / c.blend;
      w = it->second < goal ? std::min(goal, it->second + step) : std::max(goal, it->second - step);
    }
    if (it == a.clipTime.end() || it->second != w) {
      a.clipTime[key] = w;
      applyPose(*o, *c.off, *c.on, w);
    }
  }

  if (c.keys.empty() && c.events.empty()) return;
  auto it = a.clipTime.find(c.name);
  const std::optional<float> from = it == a.clipTime.end() ? std::nullopt : std::optional<float>(it->second);
  if (!open) {
    // A closed gate rewinds the timeline and takes back what it added.
    if (from) {
      if (!c.keys.empty()) applyKeys(*o, c, from, std::nullopt);
      a.clipTime.erase(it);
    }
    return;
  }
  const float start = from.value_or(0.0f);
  float to = start + d;
  if (!c.loop) to = std::clamp(to, 0.0f, c.length);
  if (speed >= 0.0f) collectEvents(c, target, from, to, calls);
  if (c.loop) {
    to = std::fmod(to, c.length);
    if (to < 0.0f) to += c.length;
  }
  if (!c.keys.empty()) applyKeys(*o, c, from, to);
  a.clipTime[c.name] = to;
}

} // namespace

AnimationClipSet parseAnimator(const nlohmann::json& j, const std::string& where,
                               const ComponentRegistry* registry) {
  AnimationClipSet set;
  if (j.is_boolean()) return set;
  onlyKeys(j, where, {"floats", "bools", "clips"});
  if (j.contains("floats")) {
    const Json& fs = j["floats"];
    if (!fs.is_object()) fail(where + ".floats", "expected an object of parameter: number");
    for (auto it = fs.begin(); it != fs.end(); ++it)
      set.floats[it.key()] = number(it.value(), where + ".floats." + it.key());
  }
  if (j.contains("bools")) {
    const Json& bs = j["bools"];
    if (!bs.is_object()) fail(where + ".bools", "expected an object of parameter: true or false");
    for (auto it = bs.begin(); it != bs.end(); ++it) {
      if (!it.value().is_boolean()) fail(where + ".bools." + it.key(), "expected true or false");
      set.bools[it.key()] = it.value().get<bool>();
    }
  }
  if (j.contains("clips")) {
    const Json& cs = j["clips"];
    if (!cs.is_array()) fail(where + ".clips", "expected an array of clips");
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const std::string w = where + ".clips[" + std::to_string(i) + "]";
      AnimationClip c = clip(cs[i], w, registry);
      if (c.name.find('/') != std::string::npos) fail(w + ".name", "a clip name has no '/'");
      for (const AnimationClip& other : set.clips)
        if (other.name == c.name) fail(w + ".name", "another clip is named \"" + c.name + "\"");
      set.clips.push_back(std::move(c));
    }
  }
  return set;
}

Animator makeAnimator(const nlohmann::json& description) {
  Animator a;
  if (!description.is_object()) return a;
  auto set = std::make_shared<AnimationClipSet>(parseAnimator(description, "animator"));
  a.floats = set->floats;
  a.bools = set->bools;
  a.clips = std::move(set);
  return a;
}

void stepAnimations(Engine& engine) {
  World& world = engine.world();
  std::vector<PendingCall> calls;
  // Stepping moves objects but creates none: the list is stable here.
  for (ObjectId id : engine.animated()) {
    GameObject* o = world.get(id);
    if (!o || !world.activeInScene(id)) continue;
    Animator& a = *o->animator;
    const std::shared_ptr<const AnimationClipSet> clips = a.clips;
    const std::size_t first = calls.size();
    for (const AnimationClip& c : clips->clips) stepClip(engine, id, a, c, calls);
    for (std::size_t i = first; i < calls.size(); ++i) calls[i].owner = clips;
  }
  // Operations run after all stepping, in scene order, as a frame handler would.
  for (const PendingCall& p : calls) {
    const GameObject* o = world.get(p.object);
    if (!o) continue;
    Component* c = engine.component(p.object, p.event->type);
    if (!c) continue;
    if (const OpInfo* op = c->type().op(p.event->op)) op->call(*c);
  }
}

} // namespace velora
