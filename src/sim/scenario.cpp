/*
 * Reads a scenario into checked steps and runs them against a simulated process. Both constructors
 * end in parse, which fills the scenes, the settings and the list of steps, so the mistakes it can
 * see surface before a frame is run. run then builds a Play, a process with its input, and hands
 * the steps to perform in file order. A step that is a table comes back through runCase, which
 * builds another Play and replays the steps before the table. The Plays of one run share a single
 * allowance of physics steps.
 */
#include "sim/scenario.h"

#include <cmath>

#include "platform/random.h"
#include "platform/registry.h"
#include "sim/daily.h"
#include "sim/process.h"

namespace velora::sim {

namespace {

// A time the engine divides by or steps with: above 0 as a normal 32-bit float.
float positiveSeconds(const JsonReader& j) {
  const float v = j.number();
  // isnormal turns away zero, subnormals, infinities and NaN at once, which leaves the sign to
  // check; 1e-40, for one, is subnormal as a float and is refused.
  if (!std::isnormal(v) || v < 0)
    j.fail("expected a number of seconds above 0 (as a 32-bit float, at least 1.2e-38)");
  return v;
}

} // namespace

Scenario::Scenario(const std::string& file, const ComponentRegistry& registry, const std::string& assetsDir,
                   const RunLimits& limits)
    : file_(file), registry_(registry), assetsDir_(assetsDir), limits_(limits) {
  Json root;
  try {
    root = readJsonFile(file);
  } catch (const JsonError& e) {
    // Passed on as it stands, without the file name and place that invalid() puts in front.
    throw InvalidScenario(e.what());
  }
  check(root);
}

Scenario::Scenario(const std::string& file, const std::string& text, const ComponentRegistry& registry,
                   const std::string& assetsDir, const RunLimits& limits)
    : file_(file), registry_(registry), assetsDir_(assetsDir), limits_(limits) {
  Json root;
  try {
    root = parseJson(text);
  } catch (const JsonError& e) {
    invalid(e.where, e.problem);
  }
  check(root);
}

// An InvalidScenario thrown inside parse is not a JsonError, so it passes through here with the
// place it already names.
void Scenario::check(const Json& root) {
  if (!root.is_object()) invalid("top level", "a scenario is a JSON object");
  try {
    parse(JsonReader(root, ""));
  } catch (const JsonError& e) {
    invalid(e.where, e.problem);
  }
}

Scenario::~Scenario() = default;

void Scenario::invalid(const std::string& where, const std::string& what) const {
  throw InvalidScenario(file_ + ": " + where + ": " + what);
}

void Scenario::parse(const JsonReader& root) {
  root.onlyKeys({"scenes", "build", "start", "frame_time", "physics_step", "seed", "random", "prefs", "set",
                 "steps", "description", "autopilot", "daily"});
  // A daily run's date and the game that recorded it: for a board; the run
  // itself is what the other keys say.
  if (root.has("daily")) {
    const JsonReader daily = root["daily"];
    daily.onlyKeys({"date", "game"});
    if (!parseDate(daily["date"].text())) daily["date"].fail("expected a date YYYY-MM-DD");
    if (daily.has("game")) daily["game"].text();
  }

  // The scenes come first because the build list, the start scene, the "set" paths and the steps
  // are checked against them.
  scenes_ = std::make_unique<SceneLibrary>(registry_);
  try {
    scenes_->loadGameAssets(assetsDir_);
  } catch (const SceneError& e) {
    throw InvalidScenario(std::string("game assets: ") + e.what());
  }
  std::vector<std::string> inline_;
  if (root.has("scenes"))
    root["scenes"].eachMember([&](const std::string& name, const JsonReader& scene) {
      scenes_->addScene(name, scene.json(), scene.where());
      inline_.push_back(name);
    });
  if (root.has("build")) {
    // A given list replaces the one already there, and may name the file's own scenes as they were
    // added just above.
    scenes_->build.clear();
    root["build"].eachElement([&](std::size_t, const JsonReader& n) {
      if (!n.json().is_string() || !scenes_->scene(n.text())) n.fail("unknown scene " + excerpt(n.json()));
      scenes_->build.push_back(n.text());
    });
  } else {
    // Without "build", the file's scenes go to the end of the list, so indexes already in use stay
    // put: a list of A, B and inline scenes B, C give A, B, C.
    for (const std::string& n : inline_)
      if (scenes_->buildIndex(n) < 0) scenes_->build.push_back(n);
  }
  if (!root.has("start") || !root["start"].json().is_string())
    invalid("start", "the start scene's name is required");
  start_ = root["start"].text();
  if (!scenes_->scene(start_)) invalid("start", "unknown scene \"" + start_ + "\"");
  if (root.has("frame_time")) frameTime_ = positiveSeconds(root["frame_time"]);
  if (root.has("physics_step")) physicsStep_ = positiveSeconds(root["physics_step"]);
  if (root.has("seed")) {
    // Any whole number, taken modulo 2^32.
    const Json& s = root["seed"].json();
    if (!s.is_number_integer()) root["seed"].fail("expected a whole number");
    // The cast to 32 bits does the modulo: 4294967301 gives 5 and -1 gives 4294967295. Unsigned
    // values are fetched as such because those from 2^63 up do not fit an int64.
    seed_ = s.is_number_unsigned() ? static_cast<std::uint32_t>(s.get<std::uint64_t>())
                                   : static_cast<std::uint32_t>(s.get<std::int64_t>());
  }
  if (root.has("autopilot")) autopilot_ = root["autopilot"].boolean();
  if (root.has("random"))
    root["random"].eachElement([&](std::size_t, const JsonReader& r) { random_.push_back(r.real()); });
  if (root.has("prefs"))
    root["prefs"].eachMember([&](const std::string& key, const JsonReader& v) { prefs_[key] = v.number(); });
  if (root.has("set"))
    root["set"].eachMember([&](const std::string& key, const JsonReader& v) {
      Path p = parsePath(key, *scenes_, v);
      // These values are written before the start scene is loaded, so a path into a scene's object
      // would have nothing to refer to.
      if (p.kind != Path::Kind::ClassField && p.kind != Path::Kind::Pref)
        v.fail("only class-level fields and pref: keys can be set here");
      checkWrite(p, v, false);
      set_.emplace_back(std::move(p), v.json());
    });
  if (!root.has("steps") || !root["steps"].json().is_array())
    invalid("steps", "an array of steps is required");
  // The start scene and frame time must be settled by now, as steps take them from here while they
  // are read; the steps note in reads_ which records a Play has to keep.
  const ScenarioContext context{*scenes_, start_, frameTime_, &reads_};
  // Frames the file runs in all: its own, and for each row of a table the
  // replay of the steps before the table (earlier tables' rows not among them).
  std::int64_t frames = 0, replayed = 0;
  root["steps"].eachElement([&](std::size_t i, const JsonReader& s) {
    const JsonReader step(s.json(), s.where() + " (step " + std::to_string(i + 1) + ")");
    steps_.push_back(readStep(step, context));
    const Step& added = steps_.back();
    // A table's own frames are the sum over its rows. With 100 frames, then a table of 3 rows with
    // 60 frames together, then 40 frames, the total goes 100, 460 (60 + 3 * 100), 500.
    frames += added.frames + static_cast<std::int64_t>(added.rows) * replayed;
    if (!added.table) replayed += added.frames;
    if (frames > limits_.frames)
      step.fail("the steps run more than " + std::to_string(limits_.frames) +
                " frames in all (the limit of a run)");
  });
}

namespace {
std::string stepPlace(std::size_t index) { return "step " + std::to_string(index + 1); }
} // namespace

// One run of the file: a process from its start, as the file describes it.
struct Scenario::Play {
  // Members are built in the order they are declared, and proc is handed random, so random has to
  // stay above it.
  Random random;
  std::uint64_t& physicsSteps; // shared by all the runs of the file
  Process proc;
  InputState input;

  Play(const Scenario& s, std::uint64_t& steps, std::ostream& err, const Viewer& viewer, RunLog* runs)
      : random(s.seed_), physicsSteps(steps), proc(*s.scenes_, s.prefs_, random, s.physicsStep_, steps, err) {
    // Scripted before the process starts, so the file's draws are in place for whatever draws
    // first.
    random.script(std::deque<double>(s.random_.begin(), s.random_.end()));
    input = s.startInput_;
    proc.show(viewer);
    if (viewer.log) proc.log.setSink(viewer.log);
    // The log, the plays and the ad calls grow with every frame or reload;
    // they are kept only when a step reads them.
    proc.log.keepLines(s.reads_.log);
    proc.audio.keepPlays = s.reads_.plays;
    proc.ads.keepCalls = s.reads_.adsCalls;
    proc.runLog = runs;
    // Has to follow the viewer's setSink above, so that with a RunLog the log is not echoed even
    // when the viewer brings a sink.
    if (runs) proc.log.setSink({});
    proc.start();
    proc.autopilot = s.autopilot_;
    // Between start and loadScene: the process is up to take the values, and they are in place
    // before the scene is asked for.
    for (const auto& [path, value] : s.set_) writePath(path, value, proc);
    proc.engine().loadScene(s.start_);
  }
};

int Scenario::perform(Play& play, const Step& step, std::size_t index, const std::string& place,
                      std::ostream& out, std::ostream& err) const {
  int failures = 0;
  const std::string at = file_ + ": " + place;
  StepRun r{play.proc, play.input, at, failures, out, err, {}};
  // For a table's step, index is the table's own place in steps_, which tells runCase how many
  // steps to replay. The rows go on spending the allowance of the Play that met the table.
  r.runCase = [&](const CaseRow& row, std::size_t number) {
    return runCase(index, row, number, play.physicsSteps, out, err);
  };
  try {
    step.run(r);
  } catch (const InvalidScenario&) {
    // A row's perform has already named its place, and the error then passes through the table's
    // step. InvalidScenario is a runtime_error too, so the last handler would put a second place
    // in front.
    throw;
  } catch (const StepAllowanceUsed& e) {
    invalid(place, std::string(e.what()) + ": a run takes at most " + std::to_string(limits_.physicsSteps) +
                       " physics steps in all (the limit of a run)");
  } catch (const ScriptedDrawError& e) {
    invalid("random (during " + place + ")", e.what());
  } catch (const std::runtime_error& e) {
    invalid(place, e.what());
  }
  return failures;
}

int Scenario::runCase(std::size_t table, const CaseRow& row, std::size_t number, std::uint64_t& physicsSteps,
                      std::ostream& out, std::ostream& err) const {
  const std::string place = stepPlace(table) + ", case " + std::to_string(number) +
                            (row.name.empty() ? "" : " \"" + row.name + "\"");
  // What the replay prints and finds was told by the file's own run.
  std::ostream quiet(nullptr);
  // The row gets a process, input and random sequence of its own, so rows cannot affect one
  // another; with no viewer or RunLog, the replay shows nothing and adds no runs to the summary.
  Play play(*this, physicsSteps, quiet, {}, nullptr);
  // The failures counted in the replay are dropped, since the file's own run has counted them.
  // Earlier tables are skipped because their rows ran in Plays of their own and left no trace in
  // this state.
  for (std::size_t i = 0; i < table; ++i)
    if (!steps_[i].table) perform(play, steps_[i], i, place + ", replaying " + stepPlace(i), quiet, quiet);
  // From here on the process reports for the row itself, so its messages go to the real stream.
  play.proc.echoTo(err);
  int failures = 0;
  for (std::size_t k = 0; k < row.steps.size(); ++k)
    failures += perform(play, row.steps[k], table, place + ", step " + std::to_string(k + 1), out, err);
  return failures;
}

int Scenario::run(std::ostream& out, std::ostream& err, const Viewer& viewer, RunLog* runs) const {
  // A fresh copy of the limit, so the same Scenario can be run again with a full allowance. It is
  // passed by reference down to the tables' rows.
  std::uint64_t physicsSteps = limits_.physicsSteps;
  Play play(*this, physicsSteps, err, viewer, runs);
  int failures = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i)
    failures += perform(play, steps_[i], i, stepPlace(i), out, err);
  // Told while the play's engine still exists, and before the viewer's last look at it.
  if (runs) runs->finish(play.proc.engine());
  if (viewer.finished) viewer.finished(play.proc.engine());
  return failures;
}

} // namespace velora::sim
