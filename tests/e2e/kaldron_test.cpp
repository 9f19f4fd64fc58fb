// KALDRON in a real terminal: the hand-over to the game, the message when the
// game is missing, and F10.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace vx::e2e {
namespace {

// What KALDRON may ask before the hand-over, and the answers a user gives.
const std::vector<TmuxSession::Prompt> kPrompts = {{"Do you want Instructions (y or n)?", {"n"}}};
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

TEST(KaldronE2E, TheGameGetsTheTerminalAsTheShellHadIt) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.addStandIn("VX", /*hold=*/true);
  s.start("KALDRON");
  ASSERT_TRUE(s.waitAnswering([&] { return s.fileExists("VX.ARGS"); }, kPrompts, kToHandOver))
      << describeScreen(s);
  ASSERT_TRUE(s.waitForText("Press a key to end the stand-in")) << describeScreen(s);
  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->state, "icanon=1 echo=1\nblocked:\nignored:\n");
  EXPECT_FALSE(s.mouseReportingOn());
  EXPECT_FALSE(s.alternateScreenOn());
  EXPECT_TRUE(s.cursor().visible);
  s.sendKeys({"x"});
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST(KaldronE2E, WithoutTheGameSaysSoAndEndsAfterAKey) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.start("KALDRON");
  ASSERT_TRUE(s.waitAnswering(
      [&] { return s.screenText().find("Press any key to continue") != std::string::npos; },
      kPrompts, kToHandOver))
      << describeScreen(s);
  EXPECT_NE(s.screenText().find(" Cannot find " + s.folder() + "/VX"), std::string::npos)
      << describeScreen(s);
  EXPECT_FALSE(s.ended());
  s.sendKeys({"x"});
  EXPECT_EQ(s.waitForExit(), 0) << describeScreen(s);
  EXPECT_NE(s.sttyAfterExit().find(" icanon"), std::string::npos);
}

TEST(KaldronE2E, F10EndsAtOnceAndLeavesTheTerminalSane) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.start("KALDRON");
  // The first screen that waits for a key; F10 ends the program there.
  ASSERT_TRUE(
      s.waitAnswering([&] { return s.screenText().find("Press any key") != std::string::npos; },
                      kPrompts, kToHandOver))
      << describeScreen(s);
  s.sendKeys({"F10"});
  EXPECT_EQ(s.waitForExit(), 0) << describeScreen(s);
  std::string stty = s.sttyAfterExit();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_FALSE(s.mouseReportingOn());
  EXPECT_FALSE(s.alternateScreenOn());
}

}  // namespace
}  // namespace vx::e2e
