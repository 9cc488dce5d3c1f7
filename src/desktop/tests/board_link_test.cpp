// The desktop game's board link: no board, nothing sent and no key made; a
// board that cannot be reached answers on a later frame with why, and the
// game never waits for it; the player's key is made on first use, owner-only.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <sys/stat.h>

#include "desktop/board_link.h"

namespace velora::desktop {
namespace {

namespace fs = std::filesystem;

std::optional<BoardAnswer> waitFor(HttpBoard& board, int ticket) {
  for (int i = 0; i < 100000; ++i) {
    if (auto a = board.answer(ticket)) return a;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

TEST(BoardLink, NoBoardSendsNothingAndMakesNoKey) {
  const fs::path dir = fs::temp_directory_path() / "velora-board-link-none";
  fs::remove_all(dir);
  HttpBoard board("", dir.string(), "", {});
  EXPECT_FALSE(board.isSet());
  const int ticket = board.get("/v1/health");
  const auto a = board.answer(ticket);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 0);
  EXPECT_FALSE(board.answer(ticket)); // an answer is read once
  EXPECT_FALSE(fs::exists(dir));
}

TEST(BoardLink, AnUnreachableBoardAnswersWithWhyAndTheKeyIsTheOwnersAlone) {
  const fs::path dir = fs::temp_directory_path() / "velora-board-link-key";
  fs::remove_all(dir);
  std::vector<std::string> said;
  HttpBoard board("http://127.0.0.1:1", dir.string(), "Ace",
                  [&](const std::string& l) { said.push_back(l); });
  EXPECT_TRUE(board.isSet());
  EXPECT_EQ(board.playerName(), "Ace");
  EXPECT_TRUE(said.empty());
  struct stat st {};
  ASSERT_EQ(::stat((dir / "board-identity.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const int get = board.get("/v1/health");
  const int sent = board.submit("{\"daily\": {}}");
  EXPECT_NE(get, sent);
  for (const int ticket : {get, sent}) {
    const auto a = waitFor(board, ticket);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 0);
    EXPECT_NE(a->error.find("http://127.0.0.1:1"), std::string::npos) << a->error;
  }
  // A bad name kept in the settings: said once, and a submission answers why.
  HttpBoard badName("http://127.0.0.1:1", dir.string(), "two  spaces",
                    [&](const std::string& l) { said.push_back(l); });
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("no two in a row"), std::string::npos) << said[0];
  const auto refused = waitFor(badName, badName.submit("{}"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 0);
}

} // namespace
} // namespace velora::desktop
