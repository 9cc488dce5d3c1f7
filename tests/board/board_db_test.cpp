// The board against a real PostgreSQL (scripts/board.sh --test starts it):
// the queue and the boards through the store, then the API of a running
// velora-board and its workers.
//
// VELORA_BOARD_STORE_DB  a database of its own for the store's tests
// VELORA_BOARD_URL       a board serving on another database
// VELORA_BOARD_LIMITED_URL  the same board with two submissions a minute per key
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <pqxx/pqxx>
#include <sodium.h>

#include "board/hex.h"
#include "board/identity.h"
#include "board/store.h"
#include "components.h"
#include "platform/registry.h"
#include "sim/daily.h"
#include "tamper.h"

namespace velora::board {
namespace {

// An unset variable and an empty one look the same, which lets the fixtures decide on skipping
// with empty().
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The game's assets: where the test's runner put them, else the source tree's.
std::string assetsDir() {
  return env("VELORA_ASSETS_DIR").empty() ? VELORA_ASSETS_DIR : env("VELORA_ASSETS_DIR");
}

// A missing or null reason becomes an empty string, so a test that searches it fails with its
// message instead of throwing.
std::string reasonOf(const Json& v) {
  return v.contains("reason") && v["reason"].is_string() ? v["reason"].get<std::string>() : "";
}

// Each call makes a new key pair, so two players of the same name are still two players.
// sodium_init returns 1 when it has already run, hence only a negative result is an error.
Identity player(const std::string& name) {
  if (sodium_init() < 0) std::abort();
  Identity id;
  crypto_sign_keypair(id.publicKey.data(), id.secretKey.data());
  id.name = name;
  return id;
}

// A queued submission as the server makes it, of a made-up run.
Submission fake(const Identity& who, int n, const std::string& date = sim::formatDate(sim::utcToday())) {
  Submission s;
  s.recording = "{\"run\": " + std::to_string(n) + "}";
  s.name = who.name;
  s.publicKey = who.publicKey;
  s.date = *sim::parseDate(date);
  unsigned char hash[16];
  // The hash of the recording is keyed with the player's public key: the same n from the same
  // player gives the same id again, and from another player a different one.
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(s.recording.data()),
                     s.recording.size(), who.publicKey.data(), who.publicKey.size());
  s.id = toHex(hash, sizeof hash);
  return s;
}

// The other numbers follow from the score or are fixed: a score of 900 comes with a distance of 90
// and 3 coins.
Verdict verified(std::int64_t score) {
  Verdict v;
  v.verified = true;
  v.score = score;
  v.distance = score / 10;
  v.coins = 3;
  return v;
}

// Gives each test a migrated schema with empty tables. It truncates them, and one test drops them,
// so the database must be one that nothing else uses.
class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    db_ = env("VELORA_BOARD_STORE_DB");
    if (db_.empty()) GTEST_SKIP() << "VELORA_BOARD_STORE_DB is not set (scripts/board.sh --test sets it)";
    // Comes before the TRUNCATE, which needs the tables to exist.
    migrate(db_);
    pqxx::connection c(db_);
    pqxx::work w(c);
    w.exec("TRUNCATE verdicts, runs, players");
    // A pqxx::work that is destroyed without a commit rolls back, and the rows of the last test
    // would stay.
    w.commit();
  }
  // Opens its own connection, so it sees only what the store has committed. The query has to
  // return a row with the number in its first column.
  long long count(const std::string& sql) {
    pqxx::connection c(db_);
    pqxx::work w(c);
    return w.exec(sql)[0][0].as<long long>();
  }
  std::string db_;
};

// Four threads migrate an empty database at once, and each gets back the list of steps it applied
// itself. The lists must add up to the latest version: with three steps, 3+0+0+0 and 1+2+0+0 are
// both right, while a step applied twice would make 4. One more call afterwards must find nothing
// to do.
TEST_F(StoreTest, MigrationsRunOnceWhenManyProcessesStartTogether) {
  {
    pqxx::connection c(db_);
    pqxx::work w(c);
    // The record of applied migrations goes as well, so that migrate starts from nothing again.
    w.exec("DROP TABLE verdicts, runs, players, schema_migrations; DROP SEQUENCE leases");
    w.commit();
  }
  std::atomic<int> applied{0};
  std::vector<std::thread> starts;
  for (int i = 0; i < 4; ++i) starts.emplace_back([&] { applied += static_cast<int>(migrate(db_).size()); });
  for (auto& t : starts) t.join();
  EXPECT_EQ(applied, latestSchemaVersion());
  EXPECT_EQ(count("SELECT count(*) FROM schema_migrations"), latestSchemaVersion());
  EXPECT_TRUE(migrate(db_).empty());
}

// Eight workers, each with its own store, empty a queue of 60 runs. The multiset keeps duplicates,
// so its size and the number of distinct ids must both be 60: a run handed out twice would give 61
// and 60, a lost one 59 and 59.
TEST_F(StoreTest, ManyWorkersTakeEachRunOnce) {
  Store store(db_, 4);
  const Identity a = player("a");
  constexpr int kRuns = 60;
  for (int i = 0; i < kRuns; ++i) ASSERT_EQ(store.submit(fake(a, i), "127.0.0.1", "").status, "queued");
  std::mutex mutex;
  std::multiset<std::string> taken;
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w)
    workers.emplace_back([&] {
      Store own(db_, 1);
      // An empty result means that the queue is drained and ends the worker. The lease of 60
      // seconds is far longer than a job here takes, so no run should come round again by lapsing.
      // The last two arguments limit how often a run is taken and how often its verifier may fail.
      while (const auto job = own.take(std::chrono::seconds(60), 3, 3)) {
        EXPECT_TRUE(own.finish(*job, verified(job->attempts), {"test", 0, 0}));
        // Locked only after finish, so the workers still meet each other in the database and do
        // not queue at this mutex.
        std::lock_guard lock(mutex);
        taken.insert(job->id);
      }
    });
  for (auto& t : workers) t.join();
  EXPECT_EQ(taken.size(), static_cast<std::size_t>(kRuns));
  EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()).size(), static_cast<std::size_t>(kRuns));
  // The same count from the database's side: one verdict per run, and no run left in another
  // status.
  EXPECT_EQ(count("SELECT count(*) FROM verdicts"), kRuns);
  EXPECT_EQ(count("SELECT count(*) FROM runs WHERE status = 'verified'"), kRuns);
}

// Walks one run through two holders. Both report the same score, so whether a verdict is accepted
// depends on the lease alone.
TEST_F(StoreTest, ALapsedLeaseGoesToAnotherWorkerAndTheFirstVerdictIsRefused) {
  Store store(db_, 2);
  const Identity a = player("a");
  store.submit(fake(a, 1), "127.0.0.1", "");
  const auto first = store.take(std::chrono::seconds(1), 3, 3);
  ASSERT_TRUE(first);
  EXPECT_FALSE(store.take(std::chrono::seconds(1), 3, 3)); // held
  // 300 ms more than the lease of one second, so it has surely lapsed.
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  const auto second = store.take(std::chrono::seconds(60), 3, 3);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->id, first->id);
  EXPECT_EQ(second->attempts, 2);
  // The late verdict is tried while the second lease is still open; after the second finish, the
  // refusal could also come from the run being done.
  EXPECT_FALSE(store.finish(*first, verified(5), {"slow", 0, 0}));
  EXPECT_TRUE(store.finish(*second, verified(5), {"fast", 0, 0}));
  // A lease is good for one verdict, even for its rightful holder.
  EXPECT_FALSE(store.finish(*second, verified(5), {"fast", 0, 0}));
  EXPECT_EQ(count("SELECT count(*) FROM verdicts"), 1);
}

// Covers the two limits of take in turn: first a run that is taken and never heard of again, then
// one that is handed back each time.
TEST_F(StoreTest, ARunThatNeverFinishesIsRejectedAfterItsAttempts) {
  Store store(db_, 1);
  store.submit(fake(player("a"), 1), "127.0.0.1", "");
  for (int i = 0; i < 2; ++i) {
    // Neither finished nor released, as when a worker dies. The wait below outlasts the one-second
    // lease, so the second round can take the run again and use up its limit of two.
    ASSERT_TRUE(store.take(std::chrono::seconds(1), 2, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  }
  // Both attempts are spent, so this take must come back empty, and by then the run stands
  // rejected.
  EXPECT_FALSE(store.take(std::chrono::seconds(1), 2, 3));
  EXPECT_EQ(count("SELECT count(*) FROM runs WHERE status = 'rejected' AND reason LIKE '%never finished'"),
            1);
  // Giving a run up leaves a verdict row too, not only a status.
  EXPECT_EQ(count("SELECT count(*) FROM verdicts"), 1);

  // A run its verifier keeps failing on is given up too.
  store.submit(fake(player("b"), 2), "127.0.0.1", "");
  // The limit of 10 attempts is out of reach here, so it is the three failures that end the run. A
  // released run can be taken again at once, which is why this loop needs no sleep in spite of the
  // 60-second lease.
  for (int i = 0; i < 3; ++i) {
    const auto job = store.take(std::chrono::seconds(60), 10, 3);
    ASSERT_TRUE(job);
    store.release(*job);
  }
  EXPECT_FALSE(store.take(std::chrono::seconds(60), 10, 3));
  EXPECT_EQ(
      count("SELECT count(*) FROM runs WHERE status = 'rejected' AND reason LIKE 'the verifier failed%'"), 1);
}

TEST_F(StoreTest, BoardsRankEachPlayersBestRun) {
  Store store(db_, 2);
  const Identity a = player("Ada"), b = player("Bob"), c = player("Cy");
  const std::string today = sim::formatDate(sim::utcToday());
  std::map<std::string, std::string> ids;
  // Each run is finished before the next is submitted, so the queue holds one run and take must
  // return the one just sent. The ids are kept under name and number, such as "Ada1".
  auto flyAndVerify = [&](const Identity& who, int n, std::int64_t score) {
    const Submission s = fake(who, n);
    store.submit(s, "127.0.0.1", "");
    const auto job = store.take(std::chrono::seconds(60), 3, 3);
    ASSERT_TRUE(job);
    ASSERT_TRUE(store.finish(*job, verified(score), {"test", 0, 0}));
    ids[who.name + std::to_string(n)] = s.id;
  };
  flyAndVerify(a, 1, 500);
  flyAndVerify(a, 2, 900); // Ada's best
  flyAndVerify(b, 1, 900); // a tie, later
  flyAndVerify(c, 1, 100);
  const auto board = store.daily(today, 10);
  // Four runs make three lines, as Ada's 500 gives way to her 900. Equal scores share a rank and
  // the next rank skips: 900, 900, 100 become 1, 1, 3, with the earlier of the tied runs first.
  ASSERT_EQ(board.size(), 3u); // one line a player
  EXPECT_EQ(board[0].name, "Ada");
  EXPECT_EQ(board[0].rank, 1);
  EXPECT_EQ(board[1].name, "Bob");
  EXPECT_EQ(board[1].rank, 1);
  EXPECT_EQ(board[2].rank, 3);
  EXPECT_EQ(store.daily(today, 1).size(), 1u);
  EXPECT_TRUE(store.daily("2001-01-01", 10).empty());
  EXPECT_EQ(store.allTime(10).size(), 3u);
  // A run is ranked against the other players' best runs. Ada's own 900 does not count against her
  // 500, which would otherwise be third.
  EXPECT_EQ(store.status(ids["Ada1"])->rank, 2); // behind Bob's 900 and above Cy's 100
  EXPECT_EQ(store.status(ids["Cy1"])->rank, 3);

  // The same run again is the same run; under another key it is refused.
  const Accepted again = store.submit(fake(c, 1), "127.0.0.1", "");
  EXPECT_EQ(again.status, "verified");
  EXPECT_FALSE(again.otherPlayer);
  // Keeps the id made with Cy's key and changes only the key, so the store meets a known run under
  // another player.
  Submission stolen = fake(c, 1);
  stolen.publicKey = a.publicKey;
  EXPECT_TRUE(store.submit(stolen, "127.0.0.1", "").otherPlayer);
}

// The API of a running board, its workers verifying real flown runs.
class Api : public ::testing::Test {
protected:
  // Nothing is cleared here, unlike in StoreTest: these tests find their own runs by id and must
  // not count on an empty board.
  void SetUp() override {
    url_ = env("VELORA_BOARD_URL");
    if (url_.empty()) GTEST_SKIP() << "VELORA_BOARD_URL is not set (scripts/board.sh --test sets it)";
  }
  // Runs the program named by BOARD_FLY, which has to leave its recording at the given path. The
  // hold value is part of the file name, so fly(11) and fly(12) do not overwrite each other. The
  // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  static std::string fly(int hold) {
    const std::string path = env("BOARD_TEST_OUT") + "/api-" + std::to_string(hold) + ".json";
    EXPECT_EQ(std::system((env("BOARD_FLY") + " " + path + " --hold " + std::to_string(hold)).c_str()), 0);
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // An empty url means the normal board. The result is false when there was no connection, so
  // callers check it before reading the status.
  httplib::Result post(const std::string& body, const std::string& url = {}) {
    httplib::Client c(url.empty() ? url_ : url);
    return c.Post("/v1/runs", body, "application/json");
  }
  Json get(const std::string& path, int expect = 200) {
    httplib::Client c(url_);
    const auto res = c.Get(path);
    EXPECT_TRUE(res) << path;
    if (!res) return {};
    EXPECT_EQ(res->status, expect) << path << ": " << res->body;
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing.
    return Json::parse(res->body, nullptr, false);
  }
  // The run's status once it is no longer queued.
  Json verdict(const std::string& id) {
    // 600 looks 100 ms apart give the workers about a minute before the test fails.
    for (int i = 0; i < 600; ++i) {
      const Json j = get("/v1/runs/" + id);
      if (j.value("status", "") != "queued") return j;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << id << ": still queued";
    return {};
  }
  // For submissions the board should take: anything but 202 is a failure here, so the tests of
  // refusals call post directly.
  std::string submitted(const Identity& who, const std::string& recording) {
    const auto res = post(who.submission(recording));
    EXPECT_TRUE(res);
    if (!res) return "";
    EXPECT_EQ(res->status, 202) << res->body;
    return Json::parse(res->body, nullptr, false).value("id", "");
  }
  std::string url_;
};

// Follows one real flight from its submission through the verdict to the daily board, the all-time
// board and the HTML page.
TEST_F(Api, AFlownRunIsVerifiedAndRanked) {
  const Identity ada = player("Ada Flyer");
  const std::string run = fly(11);
  const auto first = post(ada.submission(run));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 202) << first->body;
  const Json accepted = Json::parse(first->body);
  EXPECT_EQ(accepted["status"], "queued");
  const std::string id = accepted["id"];
  EXPECT_EQ(submitted(ada, run), id); // the same id again
  // Eve submits the very recording that Ada has already handed in, and the board answers with a
  // conflict.
  const auto stolen = post(player("Eve").submission(run));
  ASSERT_TRUE(stolen);
  EXPECT_EQ(stolen->status, 409);

  const Json v = verdict(id);
  ASSERT_EQ(v["status"], "verified") << v.dump();
  EXPECT_TRUE(v["reason"].is_null());
  EXPECT_GT(v["score"].get<int>(), 0);
  EXPECT_GE(v["rank"].get<int>(), 1);
  EXPECT_EQ(v["jet"], 0);
  EXPECT_EQ(v["name"], "Ada Flyer");

  const std::string today = sim::formatDate(sim::utcToday());
  // A high limit, so that the run is also found when other players' runs stand above it. Ada's key
  // is new, so this run is her only line.
  const Json board = get("/v1/boards/daily/" + today + "?limit=100");
  bool listed = false;
  for (const Json& e : board["runs"])
    if (e["id"] == id) {
      listed = true;
      EXPECT_EQ(e["score"], v["score"]);
      EXPECT_EQ(e["rank"], v["rank"]);
      EXPECT_EQ(e["controls"], "tilt");
    }
  EXPECT_TRUE(listed) << board.dump();
  EXPECT_FALSE(get("/v1/boards/all-time")["runs"].empty());
  httplib::Client c(url_);
  const auto page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("Ada Flyer"), std::string::npos);
}

// Changes one valid recording in four ways. The board accepts each at the door with 202, and it is
// the worker's verdict that must reject it for the expected reason.
TEST_F(Api, TamperedRunsAreRejectedWithTheirReasons) {
  ComponentRegistry registry;
  registerGameComponents(registry);
  const Identity mallory = player("Mallory");
  const Json run = Json::parse(fly(12));
  // Each change is paired with a piece of the reason it must lead to; the match is a search, so
  // the full message may say more.
  const std::vector<std::pair<std::function<void(Json&)>, const char*>> tampers = {
      {[](Json& j) { j["steps"].back()["expect"]["score.score"] = 123456.0; },
       "does not reproduce the result: score.score"},
      {[&](Json& j) { changeOneSteer(j, registry, assetsDir()); }, "does not reproduce the result"},
      {[](Json& j) {
         for (Json& s : j["steps"])
           if (s.contains("frames")) s["dt"] = 0.5;
       },
       "which the game never takes"},
      {[](Json& j) {
         // The seed of another day, while the recording's own date stays as it was, so the two
         // disagree.
         j["seed"] = sim::dailySeed({2021, 6, 1});
       },
       "the seed is not the daily seed"},
  };
  // All four are submitted before the first verdict is waited for, so the workers can check them
  // side by side.
  std::vector<std::pair<std::string, const char*>> ids;
  for (const auto& [tamper, reason] : tampers) {
    // A fresh copy each time, so the changes do not add up. The submission is made from the
    // changed text, which keeps it valid as a request.
    Json j = run;
    tamper(j);
    ids.emplace_back(submitted(mallory, j.dump()), reason);
  }
  for (const auto& [id, reason] : ids) {
    const Json v = verdict(id);
    EXPECT_EQ(v["status"], "rejected") << v.dump();
    EXPECT_NE(reasonOf(v).find(reason), std::string::npos) << v.dump();
    // A rejected run shows no score, not even the one it claimed.
    EXPECT_TRUE(v["score"].is_null());
  }
}

TEST_F(Api, BadRequestsSayWhatIsWrong) {
  const Identity who = player("Bad");
  Json body = Json::parse(who.submission(fly(13)));
  // 0 stands for no answer, which matches none of the expected codes.
  auto status = [&](const Json& b) {
    const auto res = post(b.dump());
    return res ? res->status : 0;
  };
  Json forged = body;
  // The body was made for the name "Bad", so a name put in afterwards no longer fits it.
  forged["name"] = "Someone Else";
  EXPECT_EQ(status(forged), 400);
  const auto notJson = post("{\"recording\": ");
  ASSERT_TRUE(notJson);
  EXPECT_EQ(notJson->status, 400);
  EXPECT_NE(notJson->body.find("not JSON"), std::string::npos);
  // Blanks are not JSON either, so 413 instead of 400 shows that the size is judged before the
  // content.
  const auto huge = post(std::string(kMaxSubmissionBytes + 10, ' '));
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  get("/v1/runs/0123456789abcdef0123456789abcdef", 404);
  get("/v1/boards/all-time?limit=0", 400);
  get("/v1/boards/all-time?limit=abc", 400);
  get("/v1/boards/daily/2025-02-30", 400);

  // A run of a day long gone: taken, and rejected at once with why.
  Json old = Json::parse(body["recording"].get<std::string>());
  // Date and seed are changed together; with the date alone, the run could be rejected for its
  // seed instead of its closed day.
  old["daily"]["date"] = "2020-01-02";
  old["seed"] = sim::dailySeed({2020, 1, 2});
  const auto late = post(who.submission(old.dump()));
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 202);
  const Json v = verdict(Json::parse(late->body)["id"]);
  EXPECT_EQ(v["status"], "rejected");
  EXPECT_NE(reasonOf(v).find("is closed"), std::string::npos) << v.dump();
}

// One key sends three different recordings to the board that allows two a minute. The order of the
// answers counts: the first two are taken and the third is refused.
TEST_F(Api, SubmissionsAreLimitedPerKey) {
  const std::string limited = env("VELORA_BOARD_LIMITED_URL");
  if (limited.empty()) GTEST_SKIP();
  const Identity who = player("Hasty");
  std::vector<int> statuses;
  for (int i = 0; i < 3; ++i) {
    const auto res = post(who.submission(fly(20 + i)), limited);
    ASSERT_TRUE(res);
    statuses.push_back(res->status);
    if (res->status == 429) {
      // The refusal must also tell the client how long to wait.
      EXPECT_FALSE(res->get_header_value("Retry-After").empty());
    }
  }
  EXPECT_EQ(statuses, (std::vector<int>{202, 202, 429}));
}

} // namespace
} // namespace velora::board
