/*
 * Turns an animator's JSON description into a checked set of clips, and moves scene objects by
 * those clips frame by frame. parseAnimator does the format checks, and the stepping code relies
 * on them without testing again: keys in rising time that set the same properties, matching poses,
 * a length above 0 for a looping timeline. makeAnimator shares the parsed set but copies the
 * parameters' starting values, and a clip's progress lives in the ClipState at the clip's own
 * index. stepAnimations steps the active controllers first, gathering the events that fall due,
 * and calls the operations they name only afterwards.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace velora {

namespace {

// A property left out stays unset, which means that the pose leaves it alone: applyPose writes
// only what is present.
AnimationClip::Pose pose(const JsonReader& j) {
  j.onlyKeys({"position", "euler", "scale", "color"});
  AnimationClip::Pose p;
  if (j.has("position")) p.position = j["position"].vec<3>();
  if (j.has("euler")) p.euler = j["euler"].vec<3>();
  if (j.has("scale")) p.scale = j["scale"].vec<3>();
  if (j.has("color")) p.color = j["color"].vec<4>("[r, g, b, a]");
  return p;
}

// Which properties a pose or key sets, as a bit set, for "the same set" checks.
unsigned channels(const AnimationClip::Pose& p) {
  // A pose with a position and a color gives 1 + 8 = 9, so two poses set the same properties
  // exactly when their numbers are equal.
  return (p.position ? 1u : 0u) | (p.euler ? 2u : 0u) | (p.scale ? 4u : 0u) | (p.color ? 8u : 0u);
}
unsigned channels(const AnimationClip::Key& k) {
  return (k.offset ? 1u : 0u) | (k.turn ? 2u : 0u) | (k.scale ? 4u : 0u) | (k.color ? 8u : 0u);
}

// Splits off a leading '!': "!open" gives "open" with `negated` true, and "!" alone fails. Reading
// s[0] of an empty string is defined and yields the terminator, so an empty name gets as far as
// the check below.
std::string parameter(const JsonReader& j, bool& negated) {
  std::string s = j.name();
  negated = s[0] == '!';
  if (negated) s.erase(0, 1);
  if (s.empty()) j.fail("expected a parameter name");
  return s;
}

std::vector<std::string> targetPath(const JsonReader& j) {
  const std::string t = j.name();
  std::vector<std::string> path;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "arm/" the second round starts at 4,
  // the string's size, finds an empty name there and fails. "arm/hand" gives "arm" and "hand" and
  // ends with start at 9.
  while (start <= t.size()) {
    const std::size_t slash = std::min(t.find('/', start), t.size());
    if (slash == start) j.fail("expected child names separated by '/'");
    path.push_back(t.substr(start, slash - start));
    start = slash + 1;
  }
  return path;
}

AnimationClip::Key key(const JsonReader& j) {
  j.onlyKeys({"at", "offset", "turn", "scale", "color"});
  AnimationClip::Key k;
  k.at = j["at"].number();
  if (j.has("offset")) k.offset = j["offset"].vec<3>();
  if (j.has("turn")) k.turn = j["turn"].vec<3>();
  if (j.has("scale")) k.scale = j["scale"].vec<3>();
  if (j.has("color")) k.color = j["color"].vec<4>("[r, g, b, a]");
  if (channels(k) == 0) j.fail("a key sets \"offset\", \"turn\", \"scale\" or \"color\"");
  return k;
}

// Without a registry only the shape of "COMPONENT.OPERATION" is checked, which is how makeAnimator
// parses. stepAnimations therefore still copes with names that match nothing.
AnimationClip::Event event(const JsonReader& j, const ComponentRegistry* registry) {
  j.onlyKeys({"at", "call"});
  AnimationClip::Event e;
  if (!j.has("at") || !j.has("call")) j.fail("an event needs \"at\" and \"call\"");
  const JsonReader at = j["at"];
  e.at = at.number();
  if (e.at < 0.0f) at.fail("expected a time of 0 or more");
  const JsonReader call = j["call"];
  const std::string c = call.name();
  const std::size_t dot = c.find('.');
  // The first dot splits the name, so both sides must have text: ".open" and "Door." fail, while
  // "A.b.c" names the operation "b.c" of "A".
  if (dot == std::string::npos || dot == 0 || dot + 1 == c.size())
    call.fail("expected \"COMPONENT.OPERATION\"");
  e.type = c.substr(0, dot);
  e.op = c.substr(dot + 1);
  if (registry) {
    const ComponentType* type = registry->find(e.type);
    if (!type) call.fail("unknown component \"" + e.type + "\"");
    if (!type->op(e.op)) call.fail("component \"" + e.type + "\" has no operation \"" + e.op + "\"");
  }
  return e;
}

AnimationClip clip(const JsonReader& j, const ComponentRegistry* registry) {
  j.onlyKeys({"name", "target", "rate", "speed", "when", "move", "rotate", "grow", "scroll", "on", "off",
              "blend", "keys", "events", "length", "loop", "decor"});
  AnimationClip c;
  c.name = j["name"].name();
  if (j.has("target")) c.target = targetPath(j["target"]);
  if (j.has("rate")) {
    bool negated = false;
    c.rate = parameter(j["rate"], negated);
    if (negated) j["rate"].fail("a rate names a float parameter");
  }
  j.optional("speed", c.speed);
  if (j.has("when")) c.when = parameter(j["when"], c.whenNot);
  if (j.has("move")) c.move = j["move"].vec<3>();
  if (j.has("rotate")) c.rotate = j["rotate"].vec<3>();
  if (j.has("grow")) c.grow = j["grow"].vec<3>();
  if (j.has("scroll")) c.scroll = j["scroll"].vec<2>("[u, v]");

  // The inequality is true when just one of the two is present.
  if (j.has("on") != j.has("off")) j.fail("a pose needs both \"on\" and \"off\"");
  if (j.has("on")) {
    if (c.when.empty()) j.fail("a pose (\"on\"/\"off\") needs a \"when\" parameter");
    c.on = pose(j["on"]);
    c.off = pose(j["off"]);
    // applyPose reads a value of `off` wherever `on` has one, so equal sets are what make those
    // reads valid.
    if (channels(*c.on) != channels(*c.off)) j.fail("\"on\" and \"off\" must set the same properties");
  }
  j.optional("blend", c.blend);
  if (c.blend < 0.0f) j["blend"].fail("expected a number of seconds, 0 or more");

  // Time of the latest key or event, which is the default length and the least one allowed. Keys
  // at 0.5 and 2 with an event at 3 give a length of 3, and an explicit length of 2.5 is refused.
  float last = 0.0f;
  if (j.has("keys")) {
    const JsonReader ks = j["keys"];
    if (ks.array() == 0) ks.fail("expected an array of keys");
    ks.eachElement([&](std::size_t i, const JsonReader& kj) {
      const AnimationClip::Key k = key(kj);
      // Times must rise strictly because sample() divides by the gap between neighboring keys; two
      // keys at one time would divide by zero.
      if (k.at < 0.0f || (i > 0 && k.at <= c.keys.back().at))
        kj["at"].fail("keys must be in increasing time, from 0");
      if (i > 0 && channels(k) != channels(c.keys[0])) kj.fail("every key must set the same properties");
      c.keys.push_back(k);
      last = k.at;
    });
  }
  if (j.has("events"))
    j["events"].eachElement([&](std::size_t, const JsonReader& ej) {
      c.events.push_back(event(ej, registry));
      // Events may be listed in any order, unlike keys, hence the maximum.
      last = std::max(last, c.events.back().at);
    });
  c.length = last;
  if (j.has("length")) {
    c.length = j["length"].number();
    if (c.length < last) j["length"].fail("shorter than the clip's last key or event");
  }
  j.optional("loop", c.loop);
  j.optional("decor", c.decor);
  // stepClip takes the time modulo the length and collectEvents divides by it. Clips loop by
  // default, so a lone key at 0 without a length needs "loop" set to false.
  if ((!c.keys.empty() || !c.events.empty()) && c.loop && c.length <= 0.0f)
    throw SceneError(j.where() + ".length", "a looping timeline needs a length above 0");
  if (!c.move && !c.rotate && !c.grow && !c.scroll && !c.on && c.keys.empty() && c.events.empty())
    j.fail("a clip needs something to do (move, rotate, grow, scroll, on/off, keys or events)");
  return c;
}

// --------------------------------------------------------------- sampling

template <class T>
T sample(const std::vector<AnimationClip::Key>& keys, std::optional<T> AnimationClip::Key::*m, float t) {
  // Holds the first key's value before it and the last key's after it, and interpolates linearly
  // between. With keys at 1 and 3 of values 10 and 20, t = 1.5 gives u = 0.25 and the value 12.5.
  // The list must not be empty and the keys must set `m`, as the parser ensures.
  if (t <= keys.front().at) return *(keys.front().*m);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].at) {
      const float u = (t - keys[i - 1].at) / (keys[i].at - keys[i - 1].at);
      return *(keys[i - 1].*m) + (*(keys[i].*m) - *(keys[i - 1].*m)) * u;
    }
  }
  return *(keys.back().*m);
}

// An event call that waits until all stepping is done. collectEvents leaves `owner` empty;
// stepAnimations fills it in once the animator's clips have been stepped.
struct PendingCall {
  ObjectId object;
  const AnimationClip::Event* event;
  std::shared_ptr<const AnimationClipSet> owner; // keeps `event` alive
};

// Goes down one level of children per name, taking the first child that matches. An empty path
// gives the starting object itself, and a missing child gives an empty id. The walk is made anew
// for each step, so a child that appears or is renamed later is found.
ObjectId resolveTarget(const World& world, ObjectId id, const std::vector<std::string>& path) {
  for (const std::string& name : path) {
    const GameObject* o = world.get(id);
    if (!o) return {};
    ObjectId next;
    for (ObjectId child : o->transform.children())
      if (const GameObject* c = world.get(child); c && c->name == name) {
        next = child;
        break;
      }
    if (!next) return {};
    id = next;
  }
  return id;
}

// Sets values outright: w = 0 gives the off pose and w = 1 the on pose. Rotations are mixed as
// angles before the conversion, so a large turn goes the whole way round instead of taking the
// shortest path.
void applyPose(World& world, GameObject& o, const AnimationClip::Pose& off, const AnimationClip::Pose& on,
               float w) {
  if (on.position) world.setLocalPosition(o, glm::mix(*off.position, *on.position, w));
  if (on.euler) world.setLocalRotation(o, eulerToQuat(glm::mix(*off.euler, *on.euler, w)));
  if (on.scale) world.setLocalScale(o, glm::mix(*off.scale, *on.scale, w));
  if (on.color && o.renderer) o.renderer->color = glm::mix(*off.color, *on.color, w);
}

// The timeline's keyed values at time t; additive channels count from zero
// before the clip has started.
void applyKeys(World& world, GameObject& o, const AnimationClip& c, std::optional<float> from,
               std::optional<float> to) {
  // The first key speaks for all of them, since the parser makes every key set the same
  // properties.
  const AnimationClip::Key& k0 = c.keys.front();
  if (k0.offset) {
    const Vec3 a = from ? sample(c.keys, &AnimationClip::Key::offset, *from) : Vec3(0.0f);
    const Vec3 b = to ? sample(c.keys, &AnimationClip::Key::offset, *to) : Vec3(0.0f);
    // Only the change since the last step is added, so other motion of the object is kept. With
    // offsets 0 at time 0 and 2 at time 1, going from 0.25 to 0.75 adds 1. After a loop wraps, b
    // can be the earlier sample, and the difference takes back the finished cycle.
    world.setLocalPosition(o, o.transform.localPosition() + (b - a));
  }
  if (k0.turn) {
    const Quat a = from ? eulerToQuat(sample(c.keys, &AnimationClip::Key::turn, *from)) : Quat(1, 0, 0, 0);
    const Quat b = to ? eulerToQuat(sample(c.keys, &AnimationClip::Key::turn, *to)) : Quat(1, 0, 0, 0);
    // Removes the old turn on the right before putting the new one there: if the rotation was R *
    // a, it becomes R * b. Normalizing keeps rounding errors from building up.
    world.setLocalRotation(o, glm::normalize(o.transform.localRotation() * glm::inverse(a) * b));
  }
  // Scale and color are set, not added, so there is nothing to take back on a rewind: they keep
  // the last values written.
  if (!to) return;
  if (k0.scale) world.setLocalScale(o, sample(c.keys, &AnimationClip::Key::scale, *to));
  if (k0.color && o.renderer) o.renderer->color = sample(c.keys, &AnimationClip::Key::color, *to);
}

// Events whose moment lies in (from, to] of the unwrapped clip time; every
// moment counts from the start when the clip has just started.
void collectEvents(const AnimationClip& c, ObjectId target, std::optional<float> from, float to,
                   std::vector<PendingCall>& calls) {
  constexpr int kMaxPerFrame = 64; // a huge frame time fires a loop's events a bounded number of times
  for (const AnimationClip::Event& e : c.events) {
    if (!c.loop) {
      // The start is left out, so an event that fired exactly at `from` does not fire again. A
      // finished clip stays at its length, where the interval is empty.
      if ((!from || e.at > *from) && e.at <= to) calls.push_back({target, &e, {}});
      continue;
    }
    // Loop cycles k with e.at + k * length in (from, to].
    const double len = c.length;
    // Finds the first cycle whose moment lies after `from`. With length 2, an event at 0.5 and
    // from = 1.5, floor(0.5) + 1 = 1 gives the moment 2.5, which fires if `to` has reached it.
    // From exactly 0.5 also gives cycle 1, so the event at 0.5 is not repeated.
    double k = from ? std::floor((static_cast<double>(*from) - e.at) / len) + 1.0 : 0.0;
    for (int n = 0; n < kMaxPerFrame && e.at + k * len <= to; ++n, k += 1.0)
      calls.push_back({target, &e, {}});
  }
}

// Order matters here: the gate and speed are settled first, then come the steady motion, the pose
// and the timeline, each using them. A target that cannot be found leaves the clip's state
// untouched.
void stepClip(Engine& engine, ObjectId self, Animator& a, const AnimationClip& c, Animator::ClipState& state,
              std::vector<PendingCall>& calls) {
  World& world = engine.world();
  const ObjectId target = resolveTarget(world, self, c.target);
  GameObject* o = world.get(target);
  if (!o) return;
  bool open = true;
  if (!c.when.empty()) {
    // The pointer found is kept for later steps, so it relies on the parameter's map entry staying
    // in place. While the parameter is missing, the lookup is tried again each time.
    if (!state.when.value)
      if (auto it = a.bools.find(c.when); it != a.bools.end()) state.when.value = &it->second;
    // A missing parameter counts as false, so a plain "when" is then closed and a negated one
    // open.
    open = (state.when.value && *state.when.value) != c.whenNot;
  }
  // Decoration stands still while the player reduces motion, as behind a
  // closed gate (a timeline takes back what it added).
  if (c.decor && engine.playerOptions().reduceMotion) open = false;
  float speed = c.speed;
  if (!c.rate.empty()) {
    if (!state.rate.value)
      if (auto it = a.floats.find(c.rate); it != a.floats.end()) state.rate.value = &it->second;
    // With its rate parameter missing, a clip has speed 0. Its pose still blends and its timeline
    // still starts, so events at time 0 fire.
    speed *= state.rate.value ? *state.rate.value : 0.0f;
  }
  const float dt = engine.deltaTime();
  const float d = dt * speed;

  if (open && d != 0.0f) {
    if (c.move) world.setLocalPosition(*o, o->transform.localPosition() + *c.move * d);
    if (c.rotate)
      world.setLocalRotation(*o, glm::normalize(o->transform.localRotation() * eulerToQuat(*c.rotate * d)));
    if (c.grow) world.setLocalScale(*o, o->transform.localScale() + *c.grow * d);
    // Wrapping into [0, 1) keeps the offset from growing until it loses precision; a negative
    // scroll wraps as well, -0.1 becoming 0.9.
    if (c.scroll && o->renderer)
      o->renderer->textureOffset = glm::fract(o->renderer->textureOffset + *c.scroll * d);
  }

  if (c.on) {
    const float goal = open ? 1.0f : 0.0f;
    std::optional<float>& weight = state.weight;
    float w = goal;
    // The first step has no weight yet and jumps to the goal, so an object starts in its pose
    // instead of blending into it. After that the weight moves by dt / blend, which ignores the
    // clip's speed: at blend 0.5 and dt 0.1 it moves 0.2, and from 0.9 it stops at 1.
    if (weight && c.blend > 0.0f) {
      const float step = dt / c.blend;
      w = *weight < goal ? std::min(goal, *weight + step) : std::max(goal, *weight - step);
    }
    // Writing only on a change leaves the object free for other motion once the blend has settled.
    if (!weight || *weight != w) {
      weight = w;
      applyPose(world, *o, *c.off, *c.on, w);
    }
  }

  if (c.keys.empty() && c.events.empty()) return;
  // Empty until the timeline has started, which is different from standing at 0: events at 0 fire
  // only from the empty state.
  const std::optional<float> from = state.time;
  if (!open) {
    // A closed gate rewinds the timeline and takes back what it added.
    if (from) {
      if (!c.keys.empty()) applyKeys(world, *o, c, from, std::nullopt);
      state.time.reset();
    }
    return;
  }
  const float start = from.value_or(0.0f);
  float to = start + d;
  if (!c.loop) to = std::clamp(to, 0.0f, c.length);
  // Must come before the wrap below, because it counts loop cycles in unwrapped time. At length 2,
  // from 1.9 with d = 0.3, events are looked for up to 2.2 and the stored time becomes 0.2.
  // Running backwards fires none.
  if (speed >= 0.0f) collectEvents(c, target, from, to, calls);
  if (c.loop) {
    to = std::fmod(to, c.length);
    // fmod keeps the sign of its first argument, so at length 2 a time of -0.3 has to be moved up
    // to 1.7.
    if (to < 0.0f) to += c.length;
  }
  if (!c.keys.empty()) applyKeys(world, *o, c, from, to);
  state.time = to;
}

} // namespace

AnimationClipSet parseAnimator(const nlohmann::json& description, const std::string& where,
                               const ComponentRegistry* registry) {
  AnimationClipSet set;
  // A bare true or false describes a controller without parameters or clips.
  if (description.is_boolean()) return set;
  const JsonReader j(description, where);
  j.onlyKeys({"floats", "bools", "clips"});
  if (j.has("floats"))
    j["floats"].eachMember(
        [&](const std::string& name, const JsonReader& v) { set.floats[name] = v.number(); });
  if (j.has("bools"))
    j["bools"].eachMember(
        [&](const std::string& name, const JsonReader& v) { set.bools[name] = v.boolean(); });
  if (j.has("clips")) {
    std::set<std::string> names;
    j["clips"].eachElement([&](std::size_t, const JsonReader& cj) {
      AnimationClip c = clip(cj, registry);
      const JsonReader name = cj["name"];
      if (c.name.find('/') != std::string::npos) name.fail("a clip name has no '/'");
      // insert() reports whether the name was new. Names must be unique because clipRunning stops
      // at the first match.
      if (!names.insert(c.name).second) name.fail("another clip is named \"" + c.name + "\"");
      set.clips.push_back(std::move(c));
    });
  }
  return set;
}

// Anything but an object gives an animator whose `clips` stays null, a case that clipRunning tests
// for. Objects change their own copies of the parameters, never the shared set.
Animator makeAnimator(const nlohmann::json& description) {
  Animator a;
  if (!description.is_object()) return a;
  auto set = std::make_shared<AnimationClipSet>(parseAnimator(description, "animator"));
  a.floats = set->floats;
  a.bools = set->bools;
  a.clipStates.resize(set->clips.size());
  // Comes last because the move leaves `set` null, and the lines above still read from it.
  a.clips = std::move(set);
  return a;
}

// A clip that does not loop keeps its time when it reaches the end, so it still counts as running
// until its gate closes. An unknown name gives false.
bool clipRunning(const Animator& a, const std::string& clip) {
  if (!a.clips) return false;
  for (std::size_t i = 0; i < a.clips->clips.size() && i < a.clipStates.size(); ++i)
    if (a.clips->clips[i].name == clip) return a.clipStates[i].time.has_value();
  return false;
}

void stepAnimations(Engine& engine) {
  World& world = engine.world();
  std::vector<PendingCall> calls;
  // Stepping moves objects but creates none: the list is stable here.
  for (ObjectId id : engine.animated()) {
    GameObject* o = world.get(id);
    // An inactive object's clips keep their state and go on from there when it is active again.
    if (!o || !world.activeInScene(id)) continue;
    Animator& a = *o->animator;
    // Stepping changes no animator's clips; a call keeps its clip set alive
    // until it has run.
    const AnimationClipSet& clips = *a.clips;
    // Marks where this animator's calls begin, so that the loop below gives its clip set to those
    // alone.
    const std::size_t first = calls.size();
    a.clipStates.resize(clips.clips.size()); // sized when the animator was made
    for (std::size_t i = 0; i < clips.clips.size(); ++i)
      stepClip(engine, id, a, clips.clips[i], a.clipStates[i], calls);
    for (std::size_t i = first; i < calls.size(); ++i) calls[i].owner = a.clips;
  }
  // Operations run after all stepping, in scene order, as a frame handler would.
  for (const PendingCall& p : calls) {
    // An earlier call may have removed the object or the component, so both are looked up again
    // and a missing one is skipped.
    const GameObject* o = world.get(p.object);
    if (!o) continue;
    Component* c = engine.component(p.object, p.event->type);
    if (!c) continue;
    if (const OpInfo* op = c->type().op(p.event->op)) op->call(*c);
  }
}

} // namespace velora
