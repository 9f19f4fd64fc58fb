// KALDRON in a real terminal: the hand-over to the game (what the terminal
// shows and what the game gets), the message when the game is missing (kept
// on the terminal after the end), and F10, each with its exit status.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// What KALDRON may ask before the hand-over, and the answers a user gives.
const std::vector<TmuxSession::Prompt> kPrompts = {{"Do you want Instructions (y or n)?", {"n"}}};
constexpr double kToHandOver = 40;  // the title sequence takes its time

constexpr const char* kLoading = " Loading Vexaria Command Processor...";

TEST(KaldronE2E, HandsOverWithTheTitlePictureLeftUntilTheGameWrites) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  s.keepStandInQuiet();
  s.start("KALDRON");
  ASSERT_TRUE(s.waitForText("Do you want Instructions (y or n)?", kToHandOver))
      << describeScreen(s);
  std::vector<std::string> want = s.screen();
  s.sendKeys({"n"});
  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec) << describeScreen(s);
  EXPECT_EQ(rec->args, std::vector<std::string>{"/CHAIN"});
  ASSERT_TRUE(rec->chain);
  EXPECT_EQ(*rec->chain, std::string(68, '\0'));

  // The title picture with the question blanked (columns 2 to 61) and the
  // loading line over it, the cursor below it, on the normal screen.
  std::string& row22 = want[21];
  row22 = std::string(kLoading) + std::string(61 - std::string(kLoading).size(), ' ') +
          (row22.size() > 61 ? row22.substr(61) : "");
  while (!row22.empty() && row22.back() == ' ') row22.pop_back();
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    auto c = s.cursor();
    return c.row == 23 && c.col == 1 && c.visible;
  })) << describeScreen(s);
  EXPECT_EQ(s.screen(), want);
  EXPECT_FALSE(s.alternateScreenOn());

  s.releaseStandIn();
  EXPECT_TRUE(s.waitForRow(23, "VX stand-in started with: /CHAIN")) << describeScreen(s);
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_FALSE(s.alternateScreenOn());
}

TEST(KaldronE2E, TheGameGetsTheLastPageASaneTerminalAndTheSignalStateOfTheStart) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  s.keepStandInQuiet();
  s.writeFile("VXINST.DOC", "First line\r\nSecond line\r\nThird line\r\n");
  // As under nohup, with one more signal blocked, and a file-size limit far
  // below what the sound library writes for itself.
  s.setEnvOptions({"--default-signal", "--ignore-signal=HUP", "--block-signal=USR1"});
  s.setShellLine("ulimit -f 2000");
  s.start("KALDRON");
  ASSERT_TRUE(s.waitAnswering(
      [&] { return s.fileExists("VX.ARGS"); },
      {{"Do you want Instructions (y or n)?", {"y"}}, {"Send output to printer (y or n)?", {"n"}}},
      kToHandOver))
      << describeScreen(s);
  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->state, "icanon=1 echo=1\nblocked: 10\nignored: 1\n");
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    auto c = s.cursor();
    return c.row == 23 && c.col == 1 && c.visible;
  })) << describeScreen(s);
  std::vector<std::string> want(25);
  want[0] = "First line";
  want[1] = "Second line";
  want[2] = "Third line";
  want[21] = kLoading;
  EXPECT_EQ(s.screen(), want);
  EXPECT_FALSE(s.mouseReportingOn());
  EXPECT_FALSE(s.keypadModeOn());
  EXPECT_FALSE(s.alternateScreenOn());

  s.releaseStandIn();
  EXPECT_EQ(s.waitForExit(), 0) << describeScreen(s);
  EXPECT_FALSE(s.alternateScreenOn());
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
  const std::vector<std::string> before = s.screen();
  ASSERT_EQ(before[24], "Press any key to continue");
  s.sendKeys({"x"});
  EXPECT_EQ(s.waitForExit(), 3) << describeScreen(s);
  EXPECT_NE(s.sttyAfterExit().find(" icanon"), std::string::npos);
  // The message stays on the normal screen: the last picture moved up a row,
  // so that the shell's prompt goes on the line below the end prompt.
  std::vector<std::string> after(before.begin() + 1, before.end());
  after.push_back("");
  EXPECT_EQ(s.screen(), after);
  EXPECT_FALSE(s.alternateScreenOn());
  const auto cursor = s.cursor();
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.col, 1);
  EXPECT_TRUE(cursor.visible);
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

TEST(KaldronE2E, F10EndsTheProgramWhileATerminalTooSmallHoldsItsStart) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.setStartSize(60, 20);
  s.start("KALDRON");
  ASSERT_TRUE(s.waitForText("F10 ends the program.")) << describeScreen(s);
  s.sendKeys({"F10"});
  EXPECT_EQ(s.waitForExit(), 0) << describeScreen(s);
  EXPECT_NE(s.sttyAfterExit().find(" icanon"), std::string::npos);
  EXPECT_FALSE(s.alternateScreenOn());
}

}  // namespace
}  // namespace vx::e2e
