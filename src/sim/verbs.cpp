/*
 * Turns one step of a scenario into something that can be run. readStep finds the step's verb in
 * kVerbs, and the verb's function checks the value and returns a Step whose action is a closure
 * over the checked values. The action later works through a StepRun: it changes the input for
 * coming frames, drives the process, or reads it and counts failures. Reading also notes which
 * records the paths need and how many frames a step may take, which the scenario uses before it
 * runs. A table reads its rows' steps through readStep again.
 */
#include "sim/verbs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "sim/compare.h"
#include "sim/daily.h"
#include "sim/paths.h"
#include "sim/process.h"

namespace velora::sim {

namespace {

// A step while it is read: the whole step, its verb's value, the scenario.
struct StepSource {
  // The references hold only while the step is read and the actions run long after that, so an
  // action must capture copies of what it needs and not the StepSource.
  const JsonReader& step;
  JsonReader value;
  const ScenarioContext& scenario;

  [[noreturn]] void expected(const std::string& what) const {
    value.fail("expected " + what + ", got " + excerpt(value.json()));
  }
  // A name that some scene, template or resource of the run declares.
  std::string object(const JsonReader& name) const {
    if (!name.json().is_string()) name.fail("expected an object's name");
    return declared(name.text(), name);
  }
  std::string declared(const std::string& name, const JsonReader& at) const {
    if (!scenario.scenes.knowsObject(name)) at.fail("unknown object \"" + name + "\"");
    return name;
  }
  std::string scene(const JsonReader& name) const {
    if (!name.json().is_string() || !scenario.scenes.scene(name.text()))
      name.fail("unknown scene " + excerpt(name.json()));
    return name.text();
  }
  // A path, noting which records it reads.
  Path read(const std::string& text, const JsonReader& at) const {
    Path p = parsePath(text, scenario.scenes, at);
    // A process keeps these records only when the flags are set, so a verb that reads paths has to
    // get them through here; with parsePath alone its record would not be kept.
    if (p.kind == Path::Kind::Log) scenario.reads->log = true;
    if (p.kind == Path::Kind::Plays) scenario.reads->plays = true;
    if (p.kind == Path::Kind::AdsCalls) scenario.reads->adsCalls = true;
    return p;
  }
  // An object of path -> value, each value checked by `check`.
  template <class Check> std::vector<std::pair<Path, Json>> values(Check check) const {
    if (!value.json().is_object()) expected("an object of path -> value");
    std::vector<std::pair<Path, Json>> out;
    value.eachMember([&](const std::string& key, const JsonReader& v) {
      Path p = read(key, v);
      // Checked first, as the path is moved into the list on the next line.
      check(p, v);
      out.emplace_back(std::move(p), v.json());
    });
    return out;
  }
};

// A verb whose value is true or false (for an event, false does nothing).
bool flag(const StepSource& in) {
  if (!in.value.json().is_boolean()) in.expected("true or false");
  return in.value.boolean();
}

// What an event verb gives for false: the step keeps its number in messages, but running it
// changes nothing.
StepAction nothing() {
  return [](StepRun&) {};
}

Step frames(const StepSource& in) {
  // isInt32 goes first, so whole() is asked only for numbers that fit; the same order is used for
  // "at_most".
  if (!isInt32(in.value.json()) || in.value.whole() < 0) in.expected("a whole number of frames");
  const int n = in.value.whole();
  float dt = in.scenario.frameTime;
  if (in.step.has("dt")) {
    const JsonReader d = in.step["dt"];
    dt = d.number();
    // Tested on the double: a value such as -1e-50 becomes -0 as a float and would pass a test on
    // dt. Zero is allowed here, unlike in the file's "frame_time".
    if (d.real() < 0) d.fail("expected a number of seconds, 0 or more");
  }
  return [n, dt](StepRun& r) {
    for (int f = 0; f < n; ++f) r.process.frame(r.input, dt);
  };
}

// Frames until every value holds (checked before each frame), at most
// "at_most" of them; whether they came to hold is for a later expect to say.
Step until(const StepSource& in) {
  auto values = in.values([](const Path& p, const JsonReader& v) { checkExpectation(p, v); });
  if (!in.step.has("at_most")) in.step.fail("an \"until\" step needs \"at_most\": the most frames to run");
  const JsonReader most = in.step["at_most"];
  if (!isInt32(most.json()) || most.whole() < 0) most.fail("expected a whole number of frames");
  const int n = most.whole();
  const float dt = in.scenario.frameTime;
  return [values, n, dt](StepRun& r) {
    auto reached = [&] {
      for (const auto& [path, expected] : values)
        if (!holds(expected, readPath(path, r.process))) return false;
      return true;
    };
    // With "at_most" 3 and values that come to hold in the second frame, the checks before frames
    // 1 and 2 fail, the third succeeds, and 2 frames have run. Values that hold at the start, or
    // an "at_most" of 0, run none.
    for (int f = 0; f < n && !reached(); ++f) r.process.frame(r.input, dt);
  };
}

Step key(const StepSource& in) {
  Key k;
  if (!in.value.json().is_string() || !keyFromName(in.value.text(), k))
    in.expected("a key name (LeftArrow, RightArrow, UpArrow, DownArrow, Escape)");
  const bool held = in.step["held"].boolean();
  // Changes the input and runs no frame: the process is given the key with the next frame, and it
  // stays as set until another key step or a restart. The other input verbs work the same way.
  return [k, held](StepRun& r) { r.input.keys[static_cast<int>(k)] = held; };
}

Step remote(const StepSource& in) {
  const bool held = flag(in);
  return [held](StepRun& r) { r.input.remote = held; };
}

Step pointer(const StepSource& in) {
  const glm::vec2 p = in.value.vec<2>();
  return [p](StepRun& r) { r.input.pointer = p; };
}

Step pointerHeld(const StepSource& in) {
  const bool held = flag(in);
  return [held](StepRun& r) { r.input.pointerHeld = held; };
}

Step mouseX(const StepSource& in) {
  const float v = in.value.number();
  return [v](StepRun& r) { r.input.mouseX = v; };
}

Step accel(const StepSource& in) {
  const Vec3 a = in.value.vec<3>();
  return [a](StepRun& r) { r.input.accel = a; };
}

Step gyro(const StepSource& in) {
  const Vec4 g = in.value.vec<4>();
  // The file gives x, y, z, w while the constructor takes w first: [0, 0, 0, 1] becomes Quat(1, 0,
  // 0, 0), no rotation.
  return [g](StepRun& r) { r.input.gyro = Quat(g.w, g.x, g.y, g.z); };
}

Step touches(const StepSource& in) {
  std::vector<Touch> ts;
  in.value.eachElement([&](std::size_t, const JsonReader& t) {
    t.onlyKeys({"x", "y", "phase"});
    TouchPhase phase;
    const JsonReader p = t["phase"];
    if (!p.json().is_string() || !touchPhaseFromName(p.text(), phase))
      p.fail("expected began, moved, stationary or ended");
    ts.push_back({{t["x"].number(), t["y"].number()}, phase});
  });
  // The whole list is replaced, so a finger missing from a new step is gone, and an empty array
  // lifts them all.
  return [ts](StepRun& r) { r.input.touches = ts; };
}

Step screen(const StepSource& in) {
  if (in.value.array() != 2) in.expected("[width, height] in whole pixels");
  glm::ivec2 size;
  for (int i = 0; i < 2; ++i) {
    const JsonReader e = in.value[static_cast<std::size_t>(i)];
    size[i] = e.whole();
    if (size[i] <= 0) e.fail("expected a whole number of pixels above 0");
  }
  return [size](StepRun& r) { r.input.screen = size; };
}

Step safeArea(const StepSource& in) {
  if (in.value.array() != 4) in.expected("[left, top, right, bottom] in pixels");
  float inset[4];
  for (int i = 0; i < 4; ++i) {
    const JsonReader e = in.value[static_cast<std::size_t>(i)];
    inset[i] = e.number();
    if (inset[i] < 0.0f) e.fail("expected pixels, 0 or more");
  }
  // Filled by position, so the members of Insets have to stay in the file's order: left, top,
  // right, bottom.
  const Insets insets{inset[0], inset[1], inset[2], inset[3]};
  return [insets](StepRun& r) { r.input.safeArea = insets; };
}

Step autopilot(const StepSource& in) {
  const bool on = flag(in);
  return [on](StepRun& r) { r.process.autopilot = on; };
}

Step press(const StepSource& in) {
  const std::string name = in.object(in.value);
  return [name](StepRun& r) { r.process.engine().pressObject(name); };
}

Step release(const StepSource& in) {
  // Only true releases; false does not mean "keep holding", it leaves things as they are.
  if (!flag(in)) return nothing();
  return [](StepRun& r) { r.process.engine().releasePointer(); };
}

Step contact(const StepSource& in) {
  if (!in.value.json().is_array() || in.value.array() != 2) in.expected("[A, B]");
  const std::string a = in.object(in.value[0]), b = in.object(in.value[1]);
  return [a, b](StepRun& r) { r.process.engine().contact(a, b); };
}

Step appPause(const StepSource& in) {
  if (!flag(in)) return nothing();
  return [](StepRun& r) { r.process.engine().applicationPause(); };
}

Step call(const StepSource& in) {
  if (!in.value.json().is_string()) in.expected("\"NAME/COMPONENT.OPERATION\"");
  const std::string c = in.value.text();
  const auto slash = c.find('/');
  // Searched from the slash on, so an object's name may hold dots. In "Wheel.L/Motor.Stop" the
  // slash is at 7 and the dot at 13, which gives object "Wheel.L", component "Motor" (5 characters
  // from 8) and operation "Stop".
  const auto dot = c.find('.', slash == std::string::npos ? 0 : slash);
  if (slash == std::string::npos || dot == std::string::npos) in.expected("\"NAME/COMPONENT.OPERATION\"");
  const std::string name = in.declared(c.substr(0, slash), in.value);
  const ComponentType* type = in.scenario.scenes.registry().find(c.substr(slash + 1, dot - slash - 1));
  if (!type) in.value.fail("unknown component \"" + c.substr(slash + 1, dot - slash - 1) + "\"");
  const OpInfo* op = type->op(c.substr(dot + 1));
  if (!op)
    in.value.fail("unknown operation \"" + c.substr(dot + 1) + "\" of component \"" + type->name + "\"");
  // type and op point into the component registry, which therefore has to outlive the steps.
  return [name, type, op](StepRun& r) {
    Engine& e = r.process.engine();
    // The name was checked against what the scenes declare, but the object may not be live when
    // the step runs. That is told on err and is not counted as a failed expectation.
    if (Component* comp = e.component(e.world().find(name), type->name))
      op->call(*comp);
    else
      r.err << r.at << ": no live object \"" << name << "\" with a " << type->name
            << " component; nothing called\n";
  };
}

Step load(const StepSource& in) {
  const std::string scene = in.scene(in.value);
  return [scene](StepRun& r) { r.process.engine().loadScene(scene); };
}

Step destroy(const StepSource& in) {
  const std::string name = in.object(in.value);
  return [name](StepRun& r) { r.process.engine().destroyAtFrameEnd(name); };
}

Step object(const StepSource& in) {
  const std::string name = in.object(in.value);
  // Left empty when the key is absent, so that property is not touched; "active": false is thus
  // different from no "active" at all.
  std::optional<bool> active;
  std::optional<Vec3> position, euler;
  if (in.step.has("active")) active = in.step["active"].boolean();
  if (in.step.has("position")) position = in.step["position"].vec<3>();
  if (in.step.has("euler")) euler = in.step["euler"].vec<3>();
  return [name, active, position, euler](StepRun& r) {
    // Looked up on each run of the step, since the action may run in several processes: the file's
    // own and one for each later table row.
    ObjRef o = r.process.engine().find(name);
    if (active) o.setActive(*active);
    if (position) o.setLocalPosition(*position);
    if (euler) o.setLocalEulerAngles(*euler);
  };
}

Step set(const StepSource& in) {
  // The kinds of path are not narrowed here as they are for the file's top-level "set", because a
  // scene may be live by now; checkWrite decides alone.
  auto values = in.values([](const Path& p, const JsonReader& v) { checkWrite(p, v, true); });
  return [values](StepRun& r) {
    for (const auto& [path, value] : values) writePath(path, value, r.process);
  };
}

Step restart(const StepSource& in) {
  const Json& v = in.value.json();
  // A value that is not a string equals neither word, so it is refused here too.
  if (v != "crash" && v != "clean") in.expected("\"crash\" or \"clean\"");
  const bool clean = v == "clean";
  const std::string scene = in.step.has("scene") ? in.scene(in.step["scene"]) : in.scenario.start;
  return [clean, scene](StepRun& r) {
    if (clean)
      r.process.quitCleanly();
    else
      r.process.crash();
    // The old process has ended and the new one has not begun, so it starts with the default input
    // and no key or touch carried over. The file's "set" values are written when a Play is built
    // and are not written again here.
    r.input = InputState{};
    r.process.start();
    r.process.engine().loadScene(scene);
  };
}

Step ads(const StepSource& in) {
  if (!in.value.json().is_object()) in.expected("{\"interstitial\": R, \"rewarded\": R, \"video\": R}");
  // Pairs of a pointer to the network's flag and its new value; networks the step leaves out keep
  // their readiness.
  std::vector<std::pair<bool HeadlessAds::*, bool>> readiness;
  in.value.eachMember([&](const std::string& network, const JsonReader& v) {
    bool HeadlessAds::*flag = network == "interstitial" ? &HeadlessAds::interstitial
                              : network == "rewarded"   ? &HeadlessAds::rewarded
                              : network == "video"      ? &HeadlessAds::video
                                                        : nullptr;
    if (!flag) v.fail("unknown ad network");
    if (v.json() != "ready" && v.json() != "none") v.fail("expected \"ready\" or \"none\"");
    readiness.emplace_back(flag, v.json() == "ready");
  });
  return [readiness](StepRun& r) {
    for (const auto& [flag, ready] : readiness) r.process.ads.*flag = ready;
  };
}

Step adsComplete(const StepSource& in) {
  if (!flag(in)) return nothing();
  // The same as an "ads_event" of kind rewarded with this name and an empty message.
  return [](StepRun& r) { r.process.ads.send(AdKind::Rewarded, "onRewardedVideoCompleted", ""); };
}

Step adsEvent(const StepSource& in) {
  const JsonReader& a = in.value;
  if (!a.json().is_object() || !a.has("kind") || !a.has("name"))
    in.expected("{\"kind\": K, \"name\": N, \"message\": M}");
  a.onlyKeys({"kind", "name", "message"});
  const JsonReader k = a["kind"];
  std::optional<AdKind> kind;
  // Compared with the names adKindName gives, so the file's words follow that function; a new kind
  // has to be added to this list to be accepted.
  for (AdKind c : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Native})
    if (k.json() == adKindName(c)) kind = c;
  if (!kind) k.fail("expected banner, interstitial, rewarded or native");
  const std::string name = a["name"].text();
  std::string message;
  a.optional("message", message);
  return [kind = *kind, name, message](StepRun& r) { r.process.ads.send(kind, name, message); };
}

Step ping(const StepSource& in) {
  if (in.value.json() != "reply") in.expected("\"reply\"");
  return [](StepRun& r) { r.process.ping.reply = true; };
}

// The daily run's host and the board, as a test has them: the day, whether a
// board is set, how the last flight went, the answer to the oldest request.
Step daily(const StepSource& in) {
  using Ending = DailyFlightOutcome::Ending;
  const JsonReader& v = in.value;
  if (!v.json().is_object())
    in.expected("an object of \"today\", \"board\", \"flown\", \"restarted\", \"left\", \"answer\"");
  v.onlyKeys({"today", "board", "name", "flown", "restarted", "left", "answer"});
  std::optional<std::string> today, left;
  if (v.has("today")) {
    today = v["today"].text();
    if (!parseDate(*today)) v["today"].fail("expected a day YYYY-MM-DD");
  }
  std::optional<bool> board;
  if (v.has("board")) board = v["board"].boolean();
  std::optional<std::string> name;
  if (v.has("name")) name = v["name"].text();
  std::optional<std::array<float, 3>> flown;
  if (v.has("flown")) {
    const JsonReader f = v["flown"];
    f.onlyKeys({"score", "distance", "coins"});
    flown = std::array<float, 3>{f["score"].number(), f["distance"].number(), f["coins"].number()};
  }
  // "restarted": false counts as not given, so it can stand beside "flown" or "left".
  const bool restarted = v.has("restarted") && v["restarted"].boolean();
  if (v.has("left")) left = in.scene(v["left"]);
  // Adds up the endings given: "flown" with "left" makes 2 and is refused, while 0 is fine for a
  // step that only sets the day, the board, the name or an answer.
  if (int(flown.has_value()) + int(restarted) + int(left.has_value()) > 1)
    v.fail("a flight ends one way: \"flown\", \"restarted\" or \"left\"");
  std::optional<BoardAnswer> answer;
  if (v.has("answer")) {
    const JsonReader a = v["answer"];
    a.onlyKeys({"status", "body", "error"});
    answer = BoardAnswer{};
    // No "status" means 0, an answer without an HTTP status; the range check below can then fail
    // only on a status the file gave.
    answer->status = a.has("status") ? a["status"].whole() : 0;
    if (answer->status < 0 || answer->status > 599)
      a["status"].fail("expected an HTTP status, or 0 for none");
    if (a.has("body"))
      answer->body = a["body"].json().is_string() ? a["body"].text() : a["body"].json().dump();
    if (a.has("error")) answer->error = a["error"].text();
  }
  return [=](StepRun& r) {
    HeadlessDaily& d = r.process.daily;
    // The day, the board and the name are set before the flight is looked at, so they hold even
    // when the step stops there for want of a flight.
    if (today) d.date = *today;
    if (board) d.boardSet = *board;
    if (name) d.name = *name;
    if (flown || restarted || left) {
      // An outcome is written once for each flight: when it is no longer Flying, the step says so
      // and returns, which leaves out its "answer" as well. It adds no failure.
      if (d.outcome.ending != Ending::Flying) {
        r.err << r.at << ": no daily flight is under way; nothing ended\n";
        return;
      }
      d.outcome.ending = flown ? Ending::Flown : restarted ? Ending::Restarted : Ending::Left;
      if (flown)
        std::tie(d.outcome.score, d.outcome.distance, d.outcome.coins) =
            std::tuple((*flown)[0], (*flown)[1], (*flown)[2]);
      if (left) d.outcome.leftFor = *left;
    }
    // Comes last, so a flight ended by the same step is recorded before the answer is delivered.
    // answerNext returning false means no request was waiting, which is told and not counted.
    if (answer && !d.answerNext(*answer))
      r.err << r.at << ": no request to the board is under way; nothing answered\n";
  };
}

Step clear(const StepSource& in) {
  if (!flag(in)) return nothing();
  // Empties what has been recorded so far, so a later expect sees what happened after this step.
  // The objects, the input and the preferences are left alone.
  return [](StepRun& r) {
    r.process.log.clear();
    r.process.ads.calls.clear();
    r.process.audio.plays.clear();
    r.process.daily.calls.clear();
  };
}

Step expect(const StepSource& in) {
  auto values = in.values([](const Path& p, const JsonReader& v) { checkExpectation(p, v); });
  return [values](StepRun& r) {
    // Goes on after a mismatch, so one step reports each path that differs and may add several
    // failures.
    for (const auto& [path, expected] : values) {
      const Json actual = readPath(path, r.process);
      if (holds(expected, actual)) continue;
      ++r.failures;
      // A discarded value stands for nothing to read at the path; it is printed as null because
      // dump() would write a word that is not JSON.
      r.err << r.at << ": " << path.text << ": expected " << expected.dump() << ", actual "
            << (actual.is_discarded() ? "null" : actual.dump()) << "\n";
    }
  };
}

Step print(const StepSource& in) {
  if (!in.value.json().is_array()) in.expected("an array of paths");
  std::vector<Path> paths;
  in.value.eachElement([&](std::size_t, const JsonReader& p) {
    if (!p.json().is_string()) p.fail("expected a path");
    paths.push_back(in.read(p.text(), p));
  });
  return [paths](StepRun& r) {
    // An ordered object keeps the paths in the order the step lists them. A path listed twice
    // appears once.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    for (const Path& p : paths) {
      const Json v = readPath(p, r.process);
      // The two JSON types differ, so the value goes over as text and is parsed again; a discarded
      // one becomes null, as its text could not be parsed.
      line[p.text] = v.is_discarded() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(v.dump());
    }
    // endl flushes, so the line is out before the next step runs, even if that step ends the run
    // with an error.
    r.out << line.dump() << std::endl;
  };
}

// A table of rows, each run from the state the file has reached before the
// table and reported alone; the steps after the table go on from that state.
Step cases(const StepSource& in) {
  // runCase replays from the table's index in the file's steps, and a table inside a row has no
  // such index.
  if (in.scenario.inTable) in.value.fail("a case's steps cannot hold another table");
  if (!in.value.json().is_array()) in.expected("an array of cases, each {\"name\": N, \"steps\": [STEP...]}");
  // A copy, so inTable holds for the rows alone. It still points to the scenario's one set of
  // records, so what a row reads is kept as well.
  ScenarioContext rowContext = in.scenario;
  rowContext.inTable = true;
  std::vector<CaseRow> rows;
  Step table;
  table.table = true;
  in.value.eachElement([&](std::size_t i, const JsonReader& row) {
    if (!row.json().is_object()) row.fail("a case is an object {\"name\": N, \"steps\": [STEP...]}");
    row.onlyKeys({"name", "steps"});
    CaseRow c;
    row.optional("name", c.name);
    if (!row.has("steps") || !row["steps"].json().is_array())
      row.fail("a case needs \"steps\": an array of steps");
    row["steps"].eachElement([&](std::size_t k, const JsonReader& s) {
      const JsonReader step(s.json(), s.where() + " (case " + std::to_string(i + 1) + ", step " +
                                          std::to_string(k + 1) + ")");
      c.steps.push_back(readStep(step, rowContext));
      // Summed over all rows; two rows of 30 and 50 frames make 80. The replay before each row is
      // added by the scenario, which knows the steps before the table.
      table.frames += c.steps.back().frames;
    });
    rows.push_back(std::move(c));
  });
  // Has to be taken before rows is moved into the action below.
  table.rows = rows.size();
  table.run = [rows = std::move(rows)](StepRun& r) {
    // Rows are numbered from 1 for the messages. A row's failures are added up and do not stop the
    // rows after it, but an InvalidScenario ends the table.
    for (std::size_t i = 0; i < rows.size(); ++i) r.failures += r.runCase(rows[i], i + 1);
  };
  return table;
}

// A further key must not share its name with a verb, or readStep would count two verbs in the
// step.
struct Verb {
  const char* name;
  std::vector<std::string> keys; // further keys the step may have
  Step (*read)(const StepSource&);
};

// A new verb needs its row here, with the keys that may stand beside it; readStep refuses the
// others.
const Verb kVerbs[] = {
    {"frames", {"dt"}, frames},
    {"until", {"at_most"}, until},
    {"key", {"held"}, key},
    {"remote", {}, remote},
    {"pointer", {}, pointer},
    {"pointer_held", {}, pointerHeld},
    {"mouse_x", {}, mouseX},
    {"accel", {}, accel},
    {"gyro", {}, gyro},
    {"touches", {}, touches},
    {"screen", {}, screen},
    {"safe_area", {}, safeArea},
    {"autopilot", {}, autopilot},
    {"press", {}, press},
    {"release", {}, release},
    {"contact", {}, contact},
    {"app_pause", {}, appPause},
    {"call", {}, call},
    {"load", {}, load},
    {"destroy", {}, destroy},
    {"object", {"active", "position", "euler"}, object},
    {"set", {}, set},
    {"restart", {"scene"}, restart},
    {"ads", {}, ads},
    {"ads_complete", {}, adsComplete},
    {"ads_event", {}, adsEvent},
    {"ping", {}, ping},
    {"daily", {}, daily},
    {"clear", {}, clear},
    {"expect", {}, expect},
    {"print", {}, print},
    {"cases", {}, cases},
};

const Verb* findVerb(const std::string& name) {
  // Compares a std::string with a C string, so this is a match of the text and not of pointers.
  for (const Verb& v : kVerbs)
    if (name == v.name) return &v;
  return nullptr;
}

} // namespace

Step readStep(const JsonReader& step, const ScenarioContext& context) {
  if (!step.json().is_object() || step.json().empty()) step.fail("a step is an object with one verb");
  const Verb* verb = nullptr;
  // The first pass finds the verb wherever it stands among the keys. The further keys can be
  // judged only once it is known, which is why a second pass follows.
  step.eachMember([&](const std::string& key, const JsonReader&) {
    const Verb* v = findVerb(key);
    if (v && verb)
      step.fail("a step has one verb, not \"" + std::string(verb->name) + "\" and \"" + key + "\"");
    if (v) verb = v;
  });
  // With no verb found, the first key is named as the likely slip; there is one, since an empty
  // object was refused above.
  if (!verb) step.fail("unknown verb \"" + step.json().begin().key() + "\"");
  step.eachMember([&](const std::string& key, const JsonReader& v) {
    if (key != verb->name && std::find(verb->keys.begin(), verb->keys.end(), key) == verb->keys.end())
      v.fail("not a key of a \"" + std::string(verb->name) + "\" step");
  });
  Step s = verb->read(StepSource{step, step[verb->name], context});
  // A frames step runs its frames, an until step its "at_most" at most.
  const char* length = step.has("until") ? "at_most" : "frames";
  // Read after the verb's function has checked the number. An "until" with "at_most" 600 counts as
  // 600 even if it stops sooner, so the scenario's limit covers the longest case. A table has set
  // its own sum, which must not be overwritten.
  if (!s.table && step.has(length)) s.frames = step[length].whole();
  return s;
}

} // namespace velora::sim
