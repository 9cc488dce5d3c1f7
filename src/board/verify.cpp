/*
 * Decides whether a recording is a genuine daily run, in two stages. checkRules looks at the JSON
 * alone: its keys, seed, frame times, store, steps and length. verifyRecording then cuts the
 * claimed result off the end, replays the remaining steps in the engine and compares what the
 * replay made with the claim, bit for bit. The second stage reads fields without testing them
 * again, so it depends on checkRules having passed first. closedReason is a separate question,
 * about the submission's time and not its content.
 */
#include "board/verify.h"

#include <cmath>
#include <set>
#include <sstream>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/prefs.h"
#include "sim/daily.h"
#include "sim/runs.h"
#include "sim/scenario.h"
#include "state/fields.h"

namespace velora::board {

namespace {

// The steps a player's game writes into a recording: input, the platform's
// pauses, ads and echo. Anything that reaches into the game (set, call,
// press, contact, load, restart...) no player can do.
const std::set<std::string> kPlayerSteps = {"frames",    "key",   "remote",    "pointer", "pointer_held",
                                            "mouse_x",   "accel", "gyro",      "touches", "screen",
                                            "app_pause", "ads",   "ads_event", "ping"};
// The order matters: verifyRecording pairs these paths by index with the replay's score, distance
// and coins.
const char* kResult[] = {"score.score", "score.distance", "score.coins"};

std::string shortest(float v) { return floatJson(v).dump(); }

// Steps are counted from 0 in the code and from 1 in messages, so index 0 is "step 1".
std::string stepName(std::size_t i) { return "step " + std::to_string(i + 1); }

// The verb of a step: its first key that is a verb (the others, such as
// "held" or "dt", go with it).
std::string verbOf(const Json& step) {
  // These four are looked for by name, so a step with both "dt" and "frames" is a "frames" step
  // whichever key comes first. An empty step gives "", which is not in kPlayerSteps and is
  // refused.
  for (const char* v : {"frames", "key", "print", "expect"})
    if (step.contains(v)) return v;
  return step.empty() ? "" : step.begin().key();
}

// Adds one step's frames and game time to the caller's running totals and returns "", or returns
// the fault and leaves the totals as they were. Without a "dt" the step runs at the recording's
// own frame time: 600 frames at 1/60 s add about 10 seconds.
std::string checkFrames(const Json& step, float frameTime, std::int64_t& frames, double& seconds) {
  const Json& n = step["frames"];
  if (!n.is_number_integer() || n.get<std::int64_t>() < 1) return "\"frames\" is not a count of frames";
  float dt = frameTime;
  if (step.contains("dt")) {
    if (!isFloat(step["dt"])) return "\"dt\" is not a frame time";
    dt = step["dt"].get<float>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. Both
    // ends are allowed.
    if (!(dt >= 0.0f && dt <= kMaxFrameTime))
      return "a frame time of " + shortest(dt) + " s, which the game never takes (0 to 0.1 s)";
  }
  frames += n.get<std::int64_t>();
  seconds += static_cast<double>(n.get<std::int64_t>()) * dt;
  return "";
}

// The match is on the exact float, not within a tolerance: 1.0f / 60 passes as the period of 60
// Hz, while 0.0167 is near it and fails.
bool isDisplayPeriod(float t) {
  for (int rate = kMinRate; rate <= kMaxRate; ++rate)
    if (sameBits(t, 1.0f / static_cast<float>(rate))) return true;
  return false;
}

} // namespace

// The keys written here are the ones fromJson reads back, so a field added to one must be added to
// the other.
Json Verdict::toJson() const {
  return {{"verified", verified}, {"reason", reason}, {"date", date}, {"score", score},
          {"distance", distance}, {"coins", coins},   {"jet", jet},   {"controls", controls},
          {"seconds", seconds},   {"frames", frames}};
}

Verdict Verdict::fromJson(const Json& j) {
  const JsonReader r(j, "verdict");
  Verdict v;
  v.verified = r["verified"].boolean();
  v.reason = r["reason"].text();
  v.date = r["date"].text();
  // For the 64-bit fields: the type is tested first, so that a fraction is an error and not
  // silently cut to an integer.
  auto whole = [&](const char* key) {
    if (!r[key].json().is_number_integer()) r[key].fail("expected a whole number");
    return r[key].json().get<std::int64_t>();
  };
  v.score = whole("score");
  v.distance = whole("distance");
  v.coins = whole("coins");
  v.jet = r["jet"].whole();
  v.controls = r["controls"].whole();
  v.seconds = r["seconds"].real();
  v.frames = whole("frames");
  return v;
}

// Leaves the date, result and counts at their defaults; only the reason is filled in.
Verdict Verdict::rejected(std::string why) {
  Verdict v;
  v.reason = std::move(why);
  return v;
}

std::string closedReason(const sim::Date& date, long long unixNow, int graceSeconds) {
  // Days are compared as whole UTC day numbers. With a grace of 600 seconds, yesterday's run is
  // still taken at 00:09:59, where intoToday is 599, and refused at 00:10:00.
  const long long today = unixNow / 86400, day = sim::dayNumber(date);
  const long long intoToday = unixNow % 86400;
  if (day > today) return "the daily run of " + sim::formatDate(date) + " has not begun yet (UTC)";
  if (day == today || (day == today - 1 && intoToday < graceSeconds)) return "";
  return "the board of " + sim::formatDate(date) +
         " is closed: a daily run is submitted on its own day (UTC)";
}

// Returns the first broken rule. Each check clears the way for the reads after it, and
// verifyRecording counts on the types and keys established here.
std::string checkRules(const Json& root, const RunLimits& limits) {
  if (!root.is_object()) return "the recording is not a JSON object";
  static const std::set<std::string> keys = {"description", "daily",        "start", "seed",
                                             "frame_time",  "physics_step", "prefs", "steps"};
  // Unknown keys are refused before missing ones are looked for. Of the accepted keys only
  // "description" may be absent.
  for (const auto& [key, value] : root.items())
    if (!keys.count(key)) return "its head has \"" + key + "\", which a recording of the game never has";
  for (const char* key : {"daily", "start", "seed", "frame_time", "physics_step", "prefs", "steps"})
    if (!root.contains(key)) return std::string("its head has no \"") + key + "\"";

  const Json& daily = root["daily"];
  const auto date = daily.is_object() && daily.contains("date") && daily["date"].is_string()
                        ? sim::parseDate(daily["date"].get<std::string>())
                        : std::nullopt;
  if (!date) return "its head has no daily date";
  const Json& seed = root["seed"];
  // A negative number or one with a fraction is not stored as unsigned, so it fails here before
  // the values are compared.
  if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() != sim::dailySeed(*date))
    return "the seed is not the daily seed of " + sim::formatDate(*date);
  if (root["start"] != sim::kDailyScene) return std::string("a daily run starts in the play scene \"Game\"");

  if (!isFloat(root["frame_time"]) || !isFloat(root["physics_step"])) return "the frame time is not a number";
  const float frameTime = root["frame_time"].get<float>(), physicsStep = root["physics_step"].get<float>();
  if (!isDisplayPeriod(frameTime))
    return "a frame time of " + shortest(frameTime) + " s is not the period of a display of 30 to 240 Hz";
  if (!sameBits(physicsStep, frameTime)) return "the physics step is not the display period";

  if (!root["prefs"].is_object()) return "the store is not an object";
  std::map<std::string, float> prefs;
  for (const auto& [key, value] : root["prefs"].items()) {
    if (!isFloat(value)) return "the store's \"" + key + "\" is not a number";
    prefs[key] = value.get<float>();
  }
  std::string why;
  if (!sim::readDailyPrefs(prefs, why)) return why;

  const Json& steps = root["steps"];
  // The two steps are the closing print and expect. This also keeps steps.size() - 2 below from
  // wrapping round.
  if (!steps.is_array() || steps.size() < 2) return "it has no steps and no result";
  std::int64_t frames = 0;
  double seconds = 0;
  // Stops before the last two steps: of five, only indexes 0, 1 and 2 must be a player's. Adding 2
  // to i avoids subtracting from an unsigned size.
  for (std::size_t i = 0; i + 2 < steps.size(); ++i) {
    const Json& step = steps[i];
    if (!step.is_object()) return stepName(i) + " is not a step";
    const std::string verb = verbOf(step);
    if (!kPlayerSteps.count(verb)) return stepName(i) + " is \"" + verb + "\", which no player can do";
    if (verb == "frames") {
      if (std::string e = checkFrames(step, frameTime, frames, seconds); !e.empty())
        return stepName(i) + ": " + e;
      // Both totals are needed, because frames with a "dt" of 0 add to the count but not to the
      // time. A run exactly at a limit passes; the default frame limit is 432000.
      if (frames > limits.frames || seconds > limits.seconds)
        return "it is longer than a daily run may be (" +
               std::to_string(static_cast<int>(limits.seconds / 60)) + " minutes, " +
               std::to_string(limits.frames) + " frames)";
    }
  }
  // Neither verb is in kPlayerSteps, so print and expect are accepted in these two places and
  // nowhere else.
  const Json& print = steps[steps.size() - 2];
  const Json& expect = steps.back();
  if (!print.is_object() || verbOf(print) != "print" || !expect.is_object() || verbOf(expect) != "expect" ||
      !expect["expect"].is_object())
    return "it does not end with the run's result";
  for (const char* path : kResult)
    if (!expect["expect"].contains(path) || !isFloat(expect["expect"][path]))
      return std::string("its result has no ") + path;
  return "";
}

// A recording at fault gives a rejected Verdict, not an exception. Of what the replay throws, only
// InvalidScenario is turned into a verdict; anything else reaches the caller.
Verdict verifyRecording(const std::string& text, const ComponentRegistry& registry,
                        const std::string& assetsDir, const RunLimits& limits) {
  Json root;
  try {
    root = parseJson(text);
  } catch (const JsonError& e) {
    return Verdict::rejected("the recording is not JSON: " + e.where + ": " + e.problem);
  }
  if (std::string why = checkRules(root, limits); !why.empty()) return Verdict::rejected(why);

  // A copy, not a reference, since the step it comes from is erased next.
  const Json claim = root["steps"].back()["expect"];
  // The run without its result: the replay must come to it by itself.
  root["steps"].erase(root["steps"].size() - 1);
  root["steps"].erase(root["steps"].size() - 1);
  std::string why;
  // The optional is dereferenced untested because checkRules has already read the same store
  // successfully.
  const sim::DailyChoices choices =
      *sim::readDailyPrefs(root["prefs"].get<std::map<std::string, float>>(), why);

  // The result is the one of the first flight, on the frame it is over.
  sim::RunLog runs;
  sim::DailyFlight flight;
  bool over = false;
  float score = 0, distance = 0, coins = 0;
  std::string scene;
  sim::Viewer viewer;
  // Called as frames finish during the replay. The first frame on which the flight is over fixes
  // the result and the scene, and the over flag keeps later frames from replacing them. It
  // captures locals by reference, so they must outlive scenario.run.
  viewer.frameDone = [&](Engine& engine, float) {
    if (over || !flight.over(engine)) return;
    over = true;
    score = engine.state().score.score;
    distance = engine.state().score.distance;
    coins = engine.state().score.coins;
    scene = engine.sceneName();
  };
  try {
    const sim::RunLimits runLimits{limits.frames, static_cast<std::uint64_t>(limits.frames) * 24};
    sim::Scenario scenario("recording", root.dump(), registry, assetsDir, runLimits);
    std::ostringstream out, err; // the replay prints nothing the verdict needs
    scenario.run(out, err, viewer, &runs);
  } catch (const sim::InvalidScenario& e) {
    return Verdict::rejected(std::string("the recording is not a valid run: ") + e.what());
  }

  const auto& flown = runs.runs();
  if (flown.empty()) return Verdict::rejected("no run was flown");
  using Ending = sim::RunLog::Ending;
  // Only the first flight counts, and it must have ended by Fuel or Hit; a recording that stops in
  // mid-flight is refused.
  if (!over || (flown[0].ending != Ending::Fuel && flown[0].ending != Ending::Hit))
    return Verdict::rejected("the run had not ended with the jet's energy when the recording stopped");
  if (scene != sim::kDailyScene) return Verdict::rejected("the recording left the play scene");

  Verdict v;
  v.date = root["daily"]["date"].get<std::string>();
  // Score and distance round up, so 1234.2 becomes 1235, while coins are just converted. These
  // integers are for the verdict; the comparison below uses the unrounded floats.
  v.score = static_cast<std::int64_t>(std::ceil(score));
  v.distance = static_cast<std::int64_t>(std::ceil(distance));
  v.coins = static_cast<std::int64_t>(coins);
  v.jet = sim::kDailyJet;
  v.controls = choices.controls;
  v.seconds = flown[0].seconds;
  for (const Json& step : root["steps"])
    if (step.contains("frames")) v.frames += step["frames"].get<std::int64_t>();

  const float made[] = {score, distance, coins};
  std::string differs;
  // Collects every mismatch before deciding, so the reason names all the values that differ.
  for (int i = 0; i < 3; ++i) {
    const float claimed = claim[kResult[i]].get<float>();
    if (!sameBits(claimed, made[i]))
      differs += std::string(differs.empty() ? "" : ", ") + kResult[i] + " " + shortest(made[i]) +
                 " where the recording claims " + shortest(claimed);
  }
  // Unlike the other rejections, this one keeps the replay's own numbers in the verdict, with
  // verified still false.
  if (!differs.empty()) {
    v.reason = "the replay does not reproduce the result: " + differs;
    return v;
  }
  // Tested after the result, so a recording with both faults is reported for its result.
  if (flown.size() > 1)
    return Verdict::rejected("it flies on after its run (" + std::to_string(flown.size()) +
                             " runs); a daily run is one flight");
  v.verified = true;
  return v;
}

} // namespace velora::board
