#include "sim/scenario.h"

#include <cmath>

#include "platform/random.h"
#include "platform/registry.h"
#include "sim/process.h"

namespace velora::sim {

namespace {

// A time the engine divides by or steps with: above 0 as a normal 32-bit float.
float positiveSeconds(const JsonReader& j) {
  const float v = j.number();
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
                 "steps", "description", "autopilot"});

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
    scenes_->build.clear();
    root["build"].eachElement([&](std::size_t, const JsonReader& n) {
      if (!n.json().is_string() || !scenes_->scene(n.text())) n.fail("unknown scene " + excerpt(n.json()));
      scenes_->build.push_back(n.text());
    });
  } else {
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
      if (p.kind != Path::Kind::ClassField && p.kind != Path::Kind::Pref)
        v.fail("only class-level fields and pref: keys can be set here");
      checkWrite(p, v, false);
      set_.emplace_back(std::move(p), v.json());
    });
  if (!root.has("steps") || !root["steps"].json().is_array())
    invalid("steps", "an array of steps is required");
  const ScenarioContext context{*scenes_, start_, frameTime_, &reads_};
  std::int64_t frames = 0;
  root["steps"].eachElement([&](std::size_t i, const JsonReader& s) {
    const JsonReader step(s.json(), s.where() + " (step " + std::to_string(i + 1) + ")");
    steps_.push_back(readStep(step, context));
    // An "until" step may run all of its "at_most" frames.
    const char* length = step.has("until") ? "at_most" : "frames";
    if (step.has(length) && (frames += step[length].whole()) > limits_.frames)
      step.fail("the steps run more than " + std::to_string(limits_.frames) +
                " frames in all (the limit of a run)");
  });
}

int Scenario::run(std::ostream& out, std::ostream& err, const Viewer& viewer, RunLog* runs) {
  Random random(seed_);
  random.script(std::deque<double>(random_.begin(), random_.end()));
  Process proc(*scenes_, prefs_, random, physicsStep_, limits_.physicsSteps, err);
  proc.show(viewer);
  // The log, the plays and the ad calls grow with every frame or reload; they
  // are kept only when a step reads them.
  proc.log.keepLines(reads_.log);
  proc.audio.keepPlays = reads_.plays;
  proc.ads.keepCalls = reads_.adsCalls;
  proc.runLog = runs;
  if (runs) proc.log.setSink({});
  proc.start();
  proc.autopilot = autopilot_;
  for (const auto& [path, value] : set_) writePath(path, value, proc);
  proc.engine().loadScene(start_);

  InputState input;
  int failures = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    StepRun r{proc, input, file_, i + 1, failures, out, err};
    try {
      steps_[i](r);
    } catch (const StepAllowanceUsed& e) {
      invalid("step " + std::to_string(i + 1), std::string(e.what()) + ": a run takes at most " +
                                                   std::to_string(limits_.physicsSteps) +
                                                   " physics steps in all (the limit of a run)");
    } catch (const ScriptedDrawError& e) {
      invalid("random (during step " + std::to_string(i + 1) + ")", e.what());
    } catch (const std::runtime_error& e) {
      invalid("step " + std::to_string(i + 1), e.what());
    }
  }
  if (runs) runs->finish(proc.engine());
  return failures;
}

} // namespace velora::sim
