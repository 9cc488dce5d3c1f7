// The board's rules without a database: the daily rule, the submission
// reader, the verification of a flown run and of tampered copies of it, the
// rate limit and the day's window.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sodium.h>

#include "board/hex.h"
#include "board/identity.h"
#include "board/rate_limit.h"
#include "board/server.h"
#include "board/submission.h"
#include "components.h"
#include "platform/registry.h"
#include "sim/daily.h"
#include "tamper.h"

namespace velora::board {
namespace {

using sim::Date;

// Both directions of the date code are checked here, since a day's seed, its text form and its
// place in the day count must agree wherever a run is flown or judged.
TEST(DailyRule, SeedsAndDates) {
  // Pinned: the browser and the desktop compute the same seeds.
  EXPECT_EQ(sim::dailySeed({2025, 1, 1}), 2389166374u);
  EXPECT_NE(sim::dailySeed({2025, 1, 1}), sim::dailySeed({2025, 1, 2}));
  // A leap day, the first day of the count and a year's last day must each survive the trip to
  // text and back, and to a day number and back.
  for (const char* good : {"2024-02-29", "1970-01-01", "2025-12-31"}) {
    const auto d = sim::parseDate(good);
    // ASSERT, not EXPECT: the lines below dereference d.
    ASSERT_TRUE(d) << good;
    EXPECT_EQ(sim::formatDate(*d), good);
    EXPECT_EQ(sim::dateOfDay(sim::dayNumber(*d)), *d);
  }
  // Nothing is repaired or guessed: 2023 has no 29 February, months run from 01 to 12, both dashes
  // and the leading zeros are required, a trailing space or a full-width digit is refused, and so
  // is a day before 1970.
  for (const char* bad : {"2023-02-29", "2025-13-01", "2025-1-01", "2025-01-01 ", "20250101", "2025-00-10",
                          "1969-12-31", "２025-01-01", ""})
    EXPECT_FALSE(sim::parseDate(bad)) << bad;
  // Day 0 is 1970-01-01, so a day number times 86400 is that day's midnight in Unix time; the
  // DayWindow test builds on this.
  EXPECT_EQ(sim::dayNumber({1970, 1, 2}), 1);
}

TEST(DailyRule, FairStore) {
  std::string why;
  EXPECT_TRUE(sim::readDailyPrefs(sim::dailyPrefs({3, 1, 1, 0}), why));
  EXPECT_TRUE(sim::readDailyPrefs({}, why));
  // The first two rows are refused for their key and the reason quotes it; the last two use known
  // keys with a value that is refused.
  for (const auto& [prefs, reason] : std::vector<std::pair<std::map<std::string, float>, std::string>>{
           {{{"coinsA", 5000}}, "\"coinsA\""},
           {{{"playernum", 9}}, "\"playernum\""},
           {{{"controls", 2}}, "never stores"},
           {{{"cammode", 0.5f}}, "never stores"},
       }) {
    EXPECT_FALSE(sim::readDailyPrefs(prefs, why));
    EXPECT_NE(why.find(reason), std::string::npos) << why;
  }
  // A player's own store gives only what steers or sounds.
  const auto c = sim::dailyChoices({{"controls", 3}, {"coinsA", 99999}, {"playernum", 9}, {"cammode", 7}});
  EXPECT_EQ(c.controls, 3);
  // The stored 7 is not passed on: it comes out as 0, while the 3 in controls is kept.
  EXPECT_EQ(c.cammode, 0);
}

// Flying takes a run of a separate program, so one flight serves the whole suite and each test
// alters its own parsed copy.
class Flown : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    text_ = fly("flown.json", 0);
    registry_ = new ComponentRegistry;
    registerGameComponents(*registry_);
  }
  static void TearDownTestSuite() { delete registry_; }

  // Passes no --date, so the run is for today in UTC. The exit status is checked with EXPECT
  // because gtest's ASSERT cannot be used in a function that returns a value.
  static std::string fly(const std::string& name, int hold) {
    const std::string path = std::string(BOARD_TEST_OUT) + "/" + name;
    const std::string cmd = std::string(BOARD_FLY) + " " + path + " --hold " + std::to_string(hold);
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Serialises the edited JSON again, so a tampered run takes the same path from text as an
  // untouched one.
  static Verdict verify(const Json& j) { return verifyRecording(j.dump(), *registry_, VELORA_ASSETS_DIR); }
  static Json run() { return Json::parse(text_); }

  static std::string text_;
  static ComponentRegistry* registry_;
};
std::string Flown::text_;
ComponentRegistry* Flown::registry_ = nullptr;

TEST_F(Flown, VerifiesAndReproducesItsResult) {
  const Verdict v = verifyRecording(text_, *registry_, VELORA_ASSETS_DIR);
  ASSERT_TRUE(v.verified) << v.reason;
  // The recording's last step holds the claimed result under "expect"; the verdict's numbers come
  // from the replay and must match it.
  const Json claim = run()["steps"].back()["expect"];
  // The board's score is a whole number rounded up: a claim of 1234.2 gives 1235.
  EXPECT_EQ(v.score, static_cast<std::int64_t>(std::ceil(claim["score.score"].get<float>())));
  EXPECT_EQ(v.coins, claim["score.coins"].get<std::int64_t>());
  EXPECT_GT(v.seconds, 10);
  // Holds as long as the flight and this check fall on the same UTC day.
  EXPECT_EQ(v.date, sim::formatDate(sim::utcToday()));
}

// Each tampering of a flown run, and the reason it is rejected with.
TEST_F(Flown, TamperedRunsAreRejectedWithTheirReason) {
  using Tamper = std::function<void(Json&)>;
  // Touches only the steps that advance time; key steps and the closing "expect" stay as flown.
  auto everyFrames = [](Json& j, const std::function<void(Json&)>& f) {
    for (Json& s : j["steps"])
      if (s.contains("frames")) f(s);
  };
  // Each row pairs one edit with a fragment of the expected reason, so a run rejected on other
  // grounds still fails its row. The first dt, 0.025 s, is one and a half times the 1/60 s the run
  // was flown at.
  const std::vector<std::tuple<const char*, Tamper, const char*>> cases = {
      {"score changed", [](Json& j) { j["steps"].back()["expect"]["score.score"] = 99999.0; },
       "does not reproduce the result: score.score"},
      {"coins changed", [](Json& j) { j["steps"].back()["expect"]["score.coins"] = 1000.0; }, "score.coins"},
      {"one input changed", [](Json& j) { changeOneSteer(j, *registry_, VELORA_ASSETS_DIR); },
       "does not reproduce the result"},
      {"frame times stretched by half", [&](Json& j) { everyFrames(j, [](Json& s) { s["dt"] = 0.025; }); },
       "does not reproduce the result"},
      {"frame times stretched past the cap", [&](Json& j) { everyFrames(j, [](Json& s) { s["dt"] = 0.2; }); },
       "frame time of 0.2 s, which the game never takes"},
      {"another day's seed",
       [](Json& j) {
         // A genuine seed, but of another day than the one "daily" still names.
         j["seed"] = sim::dailySeed({2020, 5, 17});
       },
       "the seed is not the daily seed of"},
      {"another display rate in the head", [](Json& j) { j["frame_time"] = j["physics_step"] = 0.05; },
       "not the period of a display"},
      {"a richer start", [](Json& j) { j["prefs"]["playernum"] = 9.0; }, "\"playernum\""},
      {"a step no player can take",
       [](Json& j) {
         j["steps"].insert(j["steps"].begin(), Json{{"set", {{"playlife.playlife", 5.0}}}});
       },
       "\"set\", which no player can do"},
      {"scripted draws", [](Json& j) { j["random"] = Json::array({0.5}); }, "\"random\""},
      {"another scene", [](Json& j) { j["start"] = "menu"; }, "starts in the play scene"},
      {"cut short",
       [](Json& j) {
         // Keeps the first four steps and the last two, so the claimed result is still there but
         // the flight leading to it is not.
         Json& steps = j["steps"];
         steps.erase(steps.begin() + 4, steps.end() - 2);
       },
       "had not ended"},
      {"no result", [](Json& j) { j["steps"].erase(j["steps"].size() - 1); },
       "does not end with the run's result"},
      {"no date", [](Json& j) { j.erase("daily"); }, "no \"daily\""},
      {"a bad value inside a step",
       [](Json& j) {
         j["steps"].insert(j["steps"].begin(), Json{{"key", "Space"}, {"held", true}});
       },
       "not a valid run"},
  };
  for (const auto& [what, tamper, reason] : cases) {
    // A fresh copy for each row, so that edits never add up.
    Json j = run();
    tamper(j);
    const Verdict v = verify(j);
    EXPECT_FALSE(v.verified) << what;
    EXPECT_NE(v.reason.find(reason), std::string::npos) << what << ": " << v.reason;
  }
}

TEST_F(Flown, TooLongARunIsRejectedBeforeItIsReplayed) {
  Json j = run();
  // At 1/60 s a frame this is 150,000 s, over 41 hours of flight; the expected reason is about
  // length, not about a result that failed to reproduce.
  j["steps"].insert(j["steps"].begin(), Json{{"frames", 9'000'000}});
  const Verdict v = verify(j);
  EXPECT_NE(v.reason.find("longer than a daily run may be"), std::string::npos) << v.reason;
}

TEST_F(Flown, SubmissionsRoundTripAndRefuseTampering) {
  const std::string dir = std::string(BOARD_TEST_OUT) + "/keys";
  // Keys left by an earlier run of the tests would hide whether a new identity is made.
  std::system(("rm -rf " + dir).c_str());
  const Identity me = loadIdentity(dir, "Ada");
  EXPECT_EQ(loadIdentity(dir).publicKey, me.publicKey); // kept
  const Submission s = readSubmission(me.submission(text_));
  EXPECT_EQ(s.name, "Ada");
  EXPECT_EQ(s.recording, text_);
  EXPECT_EQ(s.id.size(), 32u);

  // The same run, spaced and described otherwise, is the same run.
  Json spaced = run();
  spaced["description"] = "mine";
  // The id follows the content of the run, not its text: indentation and a description change the
  // bytes but not the id. Holding off for seven frames, below, does change it.
  EXPECT_EQ(readSubmission(me.submission(spaced.dump(2))).id, s.id);
  EXPECT_NE(readSubmission(me.submission(fly("other.json", 7))).id, s.id);

  Json body = Json::parse(me.submission(text_));
  // Only BadSubmission is caught, so an exception of another type escapes and fails the test.
  auto refused = [](const Json& b, const char* why) {
    try {
      readSubmission(b.dump());
      ADD_FAILURE() << "accepted; expected: " << why;
    } catch (const BadSubmission& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  };
  Json renamed = body;
  renamed["name"] = "Eve";
  refused(renamed, "signature: does not match");
  Json edited = body;
  // The added space leaves the JSON equal, yet the signature fails: it covers the recording's
  // exact text, unlike the id.
  edited["recording"] = text_ + " ";
  refused(edited, "signature: does not match");
  Json extra = body;
  extra["admin"] = true;
  refused(extra, "unknown key");
  Json shortKey = body;
  shortKey["public_key"] = "abcd";
  refused(shortKey, "public_key: expected 64");
  refused(Json::array(), "a JSON object");
  try {
    // Deep nesting that is never closed must end as an ordinary refusal too.
    readSubmission(std::string(300, '['));
    ADD_FAILURE();
  } catch (const BadSubmission& e) {
    EXPECT_NE(std::string(e.what()).find("not JSON"), std::string::npos) << e.what();
  }
  // One byte over the limit.
  EXPECT_THROW(readSubmission(std::string(kMaxSubmissionBytes + 1, ' ')), BadSubmission);
}

TEST(Names, WhatTheBoardShows) {
  // The last name has 20 characters, the longest allowed; the list below has one of 21.
  for (const char* good : {"Ada", "a", "Ada Lovelace", "x_y-z.1", "ABCDEFGHIJKLMNOPQRST"})
    EXPECT_EQ(nameProblem(good), "") << good;
  for (const char* bad :
       {"", " Ada", "Ada ", "A  B", "<script>", "Zoë", "ABCDEFGHIJKLMNOPQRSTU", "a\nb", "a;b"})
    EXPECT_NE(nameProblem(bad), "") << bad;
}

TEST(RateLimit, ABucketPerName) {
  // Two a minute means a burst of two, then one more every 30 seconds. Times are passed in, so the
  // test never sleeps.
  RateLimit limit(2); // two a minute
  const auto t = RateLimit::Clock::now();
  EXPECT_TRUE(limit.allow("a", t));
  EXPECT_TRUE(limit.allow("a", t));
  EXPECT_FALSE(limit.allow("a", t));
  EXPECT_TRUE(limit.allow("b", t));
  EXPECT_EQ(limit.retryAfter("a", t), 30);
  // After 30 s one request is back and is spent at once; a second later only a thirtieth of the
  // next has built up.
  EXPECT_TRUE(limit.allow("a", t + std::chrono::seconds(30)));
  EXPECT_FALSE(limit.allow("a", t + std::chrono::seconds(31)));
  // A limit of zero turns limiting off rather than refusing everybody.
  RateLimit none(0);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(none.allow("a", t));
}

TEST(DayWindow, ARunIsTakenOnItsDayAndBrieflyAfter) {
  const Date day{2025, 3, 14};
  const long long midnight = sim::dayNumber(day) * 86400;
  EXPECT_EQ(closedReason(day, midnight, 3600), "");
  EXPECT_EQ(closedReason(day, midnight + 86399, 3600), "");
  // With 3600 s of grace this is the last second accepted; one second later the day is closed.
  EXPECT_EQ(closedReason(day, midnight + 86400 + 3599, 3600), "");
  EXPECT_NE(closedReason(day, midnight + 86400 + 3600, 3600).find("is closed"), std::string::npos);
  EXPECT_NE(closedReason(day, midnight - 1, 3600).find("has not begun"), std::string::npos);
}

TEST(Hex, BothWays) {
  const unsigned char bytes[] = {0x00, 0xab, 0xff};
  EXPECT_EQ(toHex(bytes, 3), "00abff");
  // Reading takes either case, while writing gives lower case only.
  EXPECT_EQ(fromHex("00ABff", 3), std::vector<unsigned char>(bytes, bytes + 3));
  // Three bytes need exactly six digits: five are refused, and so are six with a letter outside a
  // to f.
  EXPECT_FALSE(fromHex("00abf", 3));
  EXPECT_FALSE(fromHex("00abfg", 3));
}

} // namespace
} // namespace velora::board
