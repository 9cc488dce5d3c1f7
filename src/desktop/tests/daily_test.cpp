// The daily run in the desktop game: a flight on an engine of its own, with
// the fair start, whose recording velora-sim plays back to the flight's
// result; the player's own store untouched; a flight left or restarted in its
// pause overlay ends without a recording.
#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/format.h"
#include "sim/daily.h"
#include "sim/scenario.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::desktop::testing {
namespace {

namespace fs = std::filesystem;
using Ending = DailyFlightOutcome::Ending;

struct Daily : DesktopTest {
  // A folder of each test's own: ctest runs them side by side.
  const std::string dir = std::string(VELORA_DESKTOP_TEST_OUT) + "/daily-runs-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::map<std::string, float> own = {{keys::coinsA, 5000}, {keys::score, 777},  {keys::lastscore, 777},
                                            {keys::playernum, 3}, {keys::controls, 3}, {keys::cammode, 1}};
  void SetUp() override {
    DesktopTest::SetUp();
    fs::remove_all(dir);
    registerGameComponents(registry);
    scenes->loadGameAssets(VELORA_ASSETS_DIR);
  }
  // Today's run by default; a board, when given, with its key kept in `dir`.
  void fly(const std::string& date = "2025-01-01", const std::string& board = {}) {
    GameOptions go;
    go.memoryStore = true;
    go.audio = false;
    go.autopilot = autopilot;
    go.daily.date = date;
    go.daily.recordDir = dir;
    go.board = board;
    go.settings.boardName = "desktop-game";
    go.dataDir = std::string(VELORA_DESKTOP_TEST_OUT) + "/daily-key"; // a key the board knows on a re-run
    game = std::make_unique<Game>(window, *scenes, go);
    std::string error;
    ASSERT_TRUE(game->init(error)) << error;
    for (const auto& [key, value] : own) game->engine().prefs().set(key, value);
    game->loadScene("daily");
    step(2); // the screen asks; the flight begins with the next frame
  }
  const DailyFlightOutcome& outcome() { return game->client().daily().last(); }
  std::string text(const std::string& name) { return game->engine().find(name).text(); }
  // Frames until `done`, the board's answers arriving meanwhile; a bound
  // only against a hang.
  template <class Done> void stepUntil(Done done) {
    for (int i = 0; i < 200000 && !done(); ++i) {
      step();
      SDL_Delay(1);
    }
  }
  // Recordings in place (a flight under way writes beside its target).
  std::size_t kept() {
    std::size_t n = 0;
    if (fs::exists(dir))
      for (const auto& f : fs::directory_iterator(dir)) n += f.path().extension() == ".json";
    return n;
  }
  void expectOwnStoreAlone() {
    PrefStore& prefs = game->client().playerEngine().prefs();
    for (const auto& [key, value] : own) EXPECT_EQ(prefs.get(key), value) << key;
  }
};

TEST_F(Daily, AFlightReplaysToItsResultAndLeavesThePlayersStoreAlone) {
  autopilot = true;
  fly();
  ASSERT_EQ(game->engine().sceneName(), "Game");
  EXPECT_NE(&game->engine(), &game->client().playerEngine());
  EXPECT_EQ(game->engine().prefs().get(keys::coinsA), 0.0f);    // an empty wallet
  EXPECT_EQ(game->engine().prefs().get(keys::playernum), 0.0f); // jet 0
  for (int i = 0; i < 60 * 60 * 10 && outcome().ending == Ending::Flying; ++i) step();
  ASSERT_EQ(outcome().ending, Ending::Flown);
  EXPECT_EQ(&game->engine(), &game->client().playerEngine());
  EXPECT_EQ(game->engine().sceneName(), "daily");
  expectOwnStoreAlone();

  // The recording holds the fair start of the day, and velora-sim comes to
  // its result.
  ASSERT_FALSE(outcome().keptAt.empty());
  EXPECT_EQ(outcome().keptAt.rfind(dir + "/2025-01-01-", 0), 0u) << outcome().keptAt;
  const Json head = Json::parse(outcome().recording);
  EXPECT_EQ(head["daily"]["date"], "2025-01-01");
  EXPECT_EQ(head["seed"], sim::dailySeed(*sim::parseDate("2025-01-01")));
  EXPECT_EQ(head["start"], "Game");
  EXPECT_EQ(head["prefs"], Json::parse(R"({"cammode": 1, "controls": 3, "vol": 0, "volumeintt": 0})"));
  const Json expect = head["steps"].back()["expect"];
  EXPECT_EQ(expect["score.score"], floatJson(outcome().score));
  EXPECT_EQ(expect["score.coins"], floatJson(outcome().coins));
  sim::Scenario replay(outcome().keptAt, registry, VELORA_ASSETS_DIR);
  EXPECT_EQ(replay.run(std::cout, std::cerr), 0);

  step();
  EXPECT_TRUE(game->engine().find("dailyresults").activeInScene());
  EXPECT_EQ(game->engine().find("dailyscore").text(), formatNumber(std::ceil(outcome().score)));
  save("daily_final");
}

TEST_F(Daily, EscapeBeforeTheGateLeavesForTheMenuWithoutARecording) {
  fly();
  ASSERT_EQ(game->engine().sceneName(), "Game");
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(outcome().ending, Ending::Left);
  EXPECT_EQ(outcome().leftFor, "menu");
  step(2);
  EXPECT_EQ(game->engine().sceneName(), "menu");
  EXPECT_EQ(kept(), 0u);
  expectOwnStoreAlone();
}

TEST_F(Daily, ARestartInTheFlightFliesAgainFromTheStart) {
  fly();
  tap(SDL_SCANCODE_SPACE); // the remote button opens the gate
  step(30);
  ASSERT_TRUE(game->engine().state().gameonn.gamerun);
  key(SDL_SCANCODE_ESCAPE, true);
  step(10); // held, it opens the pause overlay
  key(SDL_SCANCODE_ESCAPE, false);
  step();
  ASSERT_TRUE(game->engine().find("pauseoverlay").activeInScene());
  click("restartbutton"); // the screen that asked flies again, from the next frame
  step();
  EXPECT_EQ(outcome().number, 2);
  EXPECT_EQ(outcome().ending, Ending::Flying);
  ASSERT_EQ(game->engine().sceneName(), "Game");
  EXPECT_FALSE(game->engine().state().gameonn.gamerun);
  EXPECT_LT(game->engine().frameCount(), 5u);
  EXPECT_EQ(kept(), 0u);
}

// Against a real board (scripts/board.sh --test gives its address in
// VELORA_BOARD_URL): SUBMIT on the final screen sends the run signed with the
// player's key, and the screen shows its rank and the day's board with it.
TEST_F(Daily, ASubmissionFromTheFinalScreenIsVerifiedAndRanked) {
  const char* url = std::getenv("VELORA_BOARD_URL");
  if (!url) GTEST_SKIP() << "no board (scripts/board.sh --test gives one)";
  autopilot = true;
  fly("", url);
  stepUntil([&] { return outcome().ending == Ending::Flown; });
  ASSERT_EQ(outcome().ending, Ending::Flown);
  stepUntil([&] { return game->engine().find("submitbutton").activeInScene(); });
  click("submitbutton");
  // What the screen says while it waits ends in "...".
  stepUntil([&] { return !text("dailystatus").empty() && !text("dailystatus").ends_with("..."); });
  ASSERT_TRUE(text("dailystatus").starts_with("VERIFIED: RANK ")) << text("dailystatus");
  const auto listed = [&] {
    for (int i = 1; i <= 10; ++i)
      if (text("boardname" + std::to_string(i)) == "desktop-game" &&
          text("boardscore" + std::to_string(i)) == formatNumber(std::ceil(outcome().score)))
        return true;
    return false;
  };
  stepUntil(listed);
  EXPECT_TRUE(listed());
  EXPECT_TRUE(fs::exists(std::string(VELORA_DESKTOP_TEST_OUT) + "/daily-key/board-identity.json"));
  save("daily_board");
}

} // namespace
} // namespace velora::desktop::testing
