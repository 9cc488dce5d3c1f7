// A frame the engine refuses ends the desktop game with one line, as a quit
// does, instead of taking the program down.
#include <stdexcept>

#include "fixture.h"

namespace velora::desktop::testing {
namespace {

struct refuser : Component {
  int frames = 0;
  void update() override {
    if (++frames == 3) throw std::runtime_error("the frame cannot go on");
  }
};

TEST_F(DesktopTest, AFrameThatThrowsEndsTheGameWithItsMessage) {
  registry.add<refuser>("refuser");
  start(R"([{"name": "r", "components": [{"type": "refuser"}]}])");
  step();
  EXPECT_FALSE(game->failed());
  ::testing::internal::CaptureStderr();
  step();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(game->failed());
  EXPECT_TRUE(game->quitRequested());
  EXPECT_EQ(said, "velora: the frame cannot go on\n");
}

} // namespace
} // namespace velora::desktop::testing
