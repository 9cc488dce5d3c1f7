/*
 * Gives text names to pieces of the running game, so that scenarios can read and set them.
 * parsePath resolves a name once, against the scenes, components, options and class fields, into a
 * Path that holds pointers to what it found. checkWrite tests a value against such a path without
 * touching the game; writePath then applies it and readPath reads the current value from the
 * process. writePath reports no errors for paths that can't be set, so checkWrite has to come
 * first.
 */
#include "sim/paths.h"

#include "sim/process.h"

namespace velora::sim {

namespace {

// Each name here needs its own test in readPath, whose last line answers with quit for whatever is
// left.
const char* const kGlobals[] = {"time_scale",  "volume", "audio_paused",       "cursor_visible",
                                "sleep_never", "quit",   "fullscreen_offered", "fog"};
// Properties that parsePath accepts by name; objectProp must handle each, or it reads as null.
// Animator parameters are open-ended and so are matched by their "anim." prefix instead.
const char* const kProps[] = {"exists",   "active",       "active_in_scene", "position",    "local_position",
                              "euler",    "local_euler",  "rotation",        "local_scale", "renderer",
                              "collider", "color",        "texture_offset",  "text",        "clip",
                              "playing",  "angular_drag", "force",           "torque"};

Json vec(const glm::vec2& v) { return Json::array({floatJson(v.x), floatJson(v.y)}); }
Json vec(const Vec3& v) { return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }
Json vec(const Vec4& v) {
  return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)});
}
// A quaternion and its negative are the same rotation, so the components are written from the
// canonical form.
Json quat(Quat q) {
  q = canonical(q);
  return Json::array({floatJson(q.x), floatJson(q.y), floatJson(q.z), floatJson(q.w)});
}

Json objectProp(const std::string& prop, ObjRef o, Engine& e) {
  const GameObject* g = o.get();
  // Asked before the null test, so a missing object gives false here and null for every other
  // property.
  if (prop == "exists") return g != nullptr;
  if (!g) return nullptr;
  if (prop == "active") return g->activeSelf();
  if (prop == "active_in_scene") return o.activeInScene();
  if (prop == "position") return vec(o.position());
  if (prop == "local_position") return vec(o.localPosition());
  if (prop == "euler") return vec(o.eulerAngles());
  if (prop == "local_euler") return vec(o.localEulerAngles());
  if (prop == "rotation") return quat(o.rotation());
  if (prop == "local_scale") return vec(o.localScale());
  // A missing part reads as null and not as false, which keeps "has no renderer" apart from "has
  // one that is switched off". The other parts below follow the same rule.
  if (prop == "renderer") return g->renderer ? Json(g->renderer->enabled) : Json(nullptr);
  if (prop == "collider") return g->collider ? Json(g->collider->enabled) : Json(nullptr);
  if (prop == "color") return g->renderer ? vec(g->renderer->color) : Json(nullptr);
  if (prop == "texture_offset") return g->renderer ? vec(g->renderer->textureOffset) : Json(nullptr);
  if (prop == "text") return g->text ? Json(g->text->text) : Json(nullptr);
  // An audio source with an empty clip name reads as null, just like an object without audio.
  if (prop == "clip") return g->audio && !g->audio->clip.empty() ? Json(g->audio->clip) : Json(nullptr);
  if (prop == "playing") return g->audio ? Json(e.playing(o.id())) : Json(nullptr);
  if (prop == "angular_drag") return g->rigidbody ? floatJson(g->rigidbody->angularDrag) : Json(nullptr);
  if (prop == "force") return g->rigidbody ? vec(g->rigidbody->lastForce) : Json(nullptr);
  if (prop == "torque") return g->rigidbody ? vec(g->rigidbody->lastTorque) : Json(nullptr);
  // Floats are searched before bools, so a name in both reads as the float. A name in neither
  // gives the unset marker, while an object without an animator gives null.
  if (prop.rfind("anim.", 0) == 0) {
    if (!g->animator) return nullptr;
    const std::string p = prop.substr(5);
    if (auto it = g->animator->floats.find(p); it != g->animator->floats.end()) return floatJson(it->second);
    if (auto it = g->animator->bools.find(p); it != g->animator->bools.end()) return it->second;
    return unsetParameter();
  }
  return nullptr;
}

// An option's value in a scenario: a percent as a number, a flag as a bool, a
// key as its name.
Json optionJson(const PlayerOption& option, const PlayerOptions& o) {
  // percent and flag are pointers to members of PlayerOptions, and the kind says which of them
  // applies. A key leaves the switch and is given as text.
  switch (option.kind) {
  case PlayerOption::Kind::Percent:
    return o.*option.percent;
  case PlayerOption::Kind::Flag:
    return o.*option.flag;
  case PlayerOption::Kind::Key:
    break;
  }
  return option.text(o);
}

// The text of a value written to an option, for PlayerOption::read; fails on
// a value of the wrong type.
std::string optionText(const PlayerOption& option, const JsonReader& v) {
  // The opposite of optionJson: a percent of 50 becomes "50" and a flag becomes "true" or "false",
  // so that one text reader serves all kinds. The typed reads also reject a value of the wrong
  // type.
  switch (option.kind) {
  case PlayerOption::Kind::Percent:
    return std::to_string(v.whole());
  case PlayerOption::Kind::Flag:
    return v.boolean() ? "true" : "false";
  case PlayerOption::Kind::Key:
    break;
  }
  return v.text();
}

} // namespace

// A discarded value is a JSON type of its own, distinct from null, so a comparison can tell an
// unset parameter from an absent value.
Json unsetParameter() { return Json(Json::value_t::discarded); }

// Prefixed forms are tried first, then the fixed words, the globals and last the class fields, so
// an earlier form wins over a class field of the same name. The code relies on at.fail throwing:
// the lines after a failed lookup use its result without another test.
Path parsePath(const std::string& text, const SceneLibrary& scenes, const JsonReader& at) {
  Path p;
  p.text = text;
  auto knownObject = [&](const std::string& name) {
    if (!scenes.knowsObject(name)) at.fail("unknown object \"" + name + "\"");
  };
  if (text.rfind("pref:", 0) == 0 || text.rfind("stored:", 0) == 0) {
    // Only these two prefixes reach this point, so the first letter tells them apart; 5 and 7 are
    // their lengths.
    const bool pref = text[0] == 'p';
    p.kind = pref ? Path::Kind::Pref : Path::Kind::Stored;
    p.name = text.substr(pref ? 5 : 7);
    if (p.name.empty()) at.fail("a key is missing");
    return p;
  }
  if (text.rfind("option:", 0) == 0) {
    p.kind = Path::Kind::Option;
    p.name = text.substr(7);
    p.option = findPlayerOption(p.name);
    if (!p.option) at.fail("unknown option \"" + p.name + "\"");
    return p;
  }
  if (text.rfind("count:", 0) == 0) {
    // The name is not checked against the scenes, so counting an unknown object is allowed.
    p.kind = Path::Kind::Count;
    p.name = text.substr(6);
    return p;
  }
  if (text.rfind("obj:", 0) == 0) {
    const std::string rest = text.substr(4);
    // The first slash splits the object from the component: obj:a/roll3.rolldir gives the object
    // a, the component roll3 and the field rolldir. Any slash selects this form, even one inside
    // an object's name.
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
      p.kind = Path::Kind::ComponentField;
      p.name = rest.substr(0, slash);
      const std::string cf = rest.substr(slash + 1);
      const auto dot = cf.find('.');
      if (dot == std::string::npos) at.fail("expected obj:NAME/COMPONENT.FIELD");
      p.component = scenes.registry().find(cf.substr(0, dot));
      if (!p.component) at.fail("unknown component \"" + cf.substr(0, dot) + "\"");
      p.field = p.component->field(cf.substr(dot + 1));
      if (!p.field)
        at.fail("unknown field \"" + cf.substr(dot + 1) + "\" of component \"" + p.component->name + "\"");
      knownObject(p.name);
      return p;
    }
    // The last colon splits, so an object's name may hold colons itself: obj:a:b:text is the
    // property text of a:b.
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos) at.fail("expected obj:NAME:PROPERTY");
    p.kind = Path::Kind::ObjectProp;
    p.name = rest.substr(0, colon);
    p.prop = rest.substr(colon + 1);
    // At least one character must follow "anim."; whether the animator has that parameter shows
    // only when it is read.
    bool known = p.prop.rfind("anim.", 0) == 0 && p.prop.size() > 5;
    for (const char* k : kProps) known = known || p.prop == k;
    if (!known) at.fail("unknown object property \"" + p.prop + "\"");
    // Existence may be asked of a name no scene knows.
    if (p.prop != "exists") knownObject(p.name);
    return p;
  }
  // The comma sets the kind and then returns the path, here and in the lines below.
  if (text == "scene") return p.kind = Path::Kind::Scene, p;
  if (text == "scene_index") return p.kind = Path::Kind::SceneIndex, p;
  if (text == "log") return p.kind = Path::Kind::Log, p;
  if (text == "ads_calls") return p.kind = Path::Kind::AdsCalls, p;
  if (text == "plays") return p.kind = Path::Kind::Plays, p;
  if (text == "daily_calls") return p.kind = Path::Kind::DailyCalls, p;
  for (const char* g : kGlobals)
    if (text == g) {
      p.kind = Path::Kind::Global;
      p.name = g;
      return p;
    }
  if (const state::ClassField* f = state::findClassField(text)) {
    p.kind = Path::Kind::ClassField;
    p.classField = f;
    return p;
  }
  at.fail("unknown path \"" + text + "\"");
}

Json readPath(const Path& p, Process& proc) {
  Engine& e = proc.engine();
  switch (p.kind) {
  case Path::Kind::ClassField:
    // The class field yields a pointer into the live state, typed as the field is. Floats go
    // through floatJson; the other types convert to JSON directly.
    return std::visit(
        [](auto* v) -> Json {
          using T = std::remove_pointer_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>)
            return floatJson(*v);
          else
            return *v;
        },
        p.classField->value(e.state()));
  case Path::Kind::Pref:
    return floatJson(proc.prefs().get(p.name));
  case Path::Kind::Stored: {
    // Unlike a pref path, which always reads as a number, this one shows with null that the key is
    // not stored.
    auto v = proc.prefs().stored(p.name);
    return v ? floatJson(*v) : Json(nullptr);
  }
  case Path::Kind::ObjectProp:
    return objectProp(p.prop, e.find(p.name), e);
  case Path::Kind::ComponentField: {
    Component* c = e.component(e.world().find(p.name), p.component->name);
    // Null when the object lacks the component at this moment, although parsePath found the type
    // in the registry.
    return c ? p.field->get(*c) : Json(nullptr);
  }
  case Path::Kind::Count:
    return e.world().count(p.name);
  case Path::Kind::Scene:
    // An empty scene name means there is no scene, and then the index reads as null too.
    return e.sceneName().empty() ? Json(nullptr) : Json(e.sceneName());
  case Path::Kind::SceneIndex:
    return e.sceneName().empty() ? Json(nullptr) : Json(e.sceneIndex());
  case Path::Kind::Global: {
    const GlobalSettings& s = e.settings();
    if (p.name == "time_scale") return floatJson(s.timeScale);
    if (p.name == "volume") return floatJson(s.volume);
    if (p.name == "audio_paused") return s.audioPaused;
    if (p.name == "cursor_visible") return s.cursorVisible;
    if (p.name == "sleep_never") return s.sleepNever;
    if (p.name == "fullscreen_offered") return s.fullscreenOffered;
    if (p.name == "fog")
      return Json::array({floatJson(e.renderSettings().fogStart), floatJson(e.renderSettings().fogEnd)});
    return s.quit;
  }
  case Path::Kind::Option:
    return optionJson(*p.option, e.playerOptions());
  case Path::Kind::Log:
    return proc.log.lines();
  case Path::Kind::AdsCalls:
    return proc.ads.calls;
  case Path::Kind::Plays:
    return proc.audio.plays;
  case Path::Kind::DailyCalls:
    return proc.daily.calls;
  }
  return nullptr;
}

// An empty string means that the path alone does not settle the type, as with an object property
// that may be null.
std::string staticType(const Path& p) {
  switch (p.kind) {
  case Path::Kind::ClassField:
    return std::holds_alternative<bool*>(p.classField->type) ? "bool" : "number";
  case Path::Kind::Pref:
  case Path::Kind::Count:
    return "number";
  default:
    return "";
  }
}

// The typed reads are called only for their failure on a wrong type; their results are dropped.
// stepSet widens what may be set: time_scale and component fields are accepted only with it,
// fullscreen_offered with or without.
void checkWrite(const Path& p, const JsonReader& v, bool stepSet) {
  switch (p.kind) {
  case Path::Kind::ClassField:
    if (std::holds_alternative<bool*>(p.classField->type))
      v.boolean();
    else if (std::holds_alternative<int*>(p.classField->type))
      v.whole();
    else
      v.number();
    return;
  case Path::Kind::Pref:
    v.number();
    return;
  case Path::Kind::Global:
    if (stepSet && p.name == "time_scale") {
      v.number();
      return;
    }
    if (p.name == "fullscreen_offered") {
      v.boolean();
      return;
    }
    break;
  case Path::Kind::Option: {
    // The value is read into a scratch set of options, so a bad one is reported without changing
    // the player's.
    PlayerOptions o;
    if (!p.option->read(optionText(*p.option, v), o)) v.fail(std::string("expected ") + p.option->expected);
    return;
  }
  case Path::Kind::ComponentField:
    if (stepSet) {
      if (!p.field->check(v.json())) v.fail("expected " + fieldKindName(p.field->kind, p.field->array));
      return;
    }
    break;
  default:
    break;
  }
  // Every case that breaks out above ends here, so a new kind of path is read-only until it gets a
  // case of its own.
  v.fail("\"" + p.text + "\" cannot be set here");
}

void writePath(const Path& p, const Json& v, Process& proc) {
  Engine& e = proc.engine();
  switch (p.kind) {
  case Path::Kind::ClassField:
    std::visit(
        [&](auto* f) {
          using T = std::remove_pointer_t<decltype(f)>;
          // A bool needs its own branch because get<bool> takes only a JSON boolean. Numbers are
          // read as double and then cast to the field's type.
          if constexpr (std::is_same_v<T, bool>)
            *f = v.get<bool>();
          else
            *f = static_cast<T>(v.get<double>());
        },
        p.classField->value(e.state()));
    return;
  case Path::Kind::Pref:
    proc.prefs().set(p.name, static_cast<float>(v.get<double>()));
    return;
  case Path::Kind::Global:
    // checkWrite lets only two globals through, so whatever is not fullscreen_offered is the time
    // scale.
    if (p.name == "fullscreen_offered")
      e.offerFullscreen(v.get<bool>());
    else
      e.setTimeScale(static_cast<float>(v.get<double>()));
    return;
  case Path::Kind::Option: {
    // Changes one option in a copy of the current ones and hands back the whole set, so the others
    // keep their values.
    PlayerOptions o = e.playerOptions();
    p.option->read(optionText(*p.option, JsonReader(v, p.text)), o);
    e.setPlayerOptions(o);
    return;
  }
  case Path::Kind::ComponentField: {
    const ObjectId id = e.world().find(p.name);
    // When the object or its component is not there at this moment, the write has no effect and
    // nothing is reported.
    if (Component* c = e.component(id, p.component->name)) p.field->set(*c, v, e.resolver());
    return;
  }
  default:
    return;
  }
}

} // namespace velora::sim
