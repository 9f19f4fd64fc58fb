// KALDRON in a real terminal: the hand-over to the game, and what the user sees
// on the way.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace vx::e2e {
namespace {

// What KALDRON may ask before the hand-over, and the answers a user gives.
const std::vector<TmuxSession::Prompt> kPrompts = {};
constexpr double kToHandOver = 40;  // the title sequence takes its time

TEST(KaldronE2E, HandsOverToTheGameWithTheChainFile) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  s.start("KALDRON");
  ASSERT_TRUE(s.waitAnswering([&] { return s.fileExists("VX.ARGS"); }, kPrompts, kToHandOver))
      << describeScreen(s);
  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->args, std::vector<std::string>{"/CHAIN"});
  ASSERT_TRUE(rec->chain);
  EXPECT_EQ(*rec->chain, std::string(68, '\0'));
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
}  // namespace vx::e2e
