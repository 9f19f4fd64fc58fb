// The end-to-end harness itself, on the stand-in game program: the pane is
// 80x25, keys arrive, the record and the exit status come back.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

TEST(HarnessE2E, RunsAProgramInAnEightyByTwentyFivePane) {
  TmuxSession s;
  s.addStandIn("VX", /*hold=*/true);
  s.writeFile("VXCHAIN.TMP", std::string("\x01\x00\x02", 3));
  s.start("VX", {"/CHAIN", "two words"});
  ASSERT_TRUE(s.waitForText("Press a key to end the stand-in")) << describeScreen(s);
  EXPECT_EQ(s.paneSize(), (std::pair<int, int>{80, 25}));
  EXPECT_EQ(s.row(1), "VX stand-in started with: /CHAIN two words");
  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->args, (std::vector<std::string>{"/CHAIN", "two words"}));
  EXPECT_EQ(rec->chain, std::string("\x01\x00\x02", 3));
  EXPECT_FALSE(s.ended());
  s.sendKeys({"q"});
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
}  // namespace vx::e2e
