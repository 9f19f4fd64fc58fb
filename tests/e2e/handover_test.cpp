// The hand-over to another program, read from the terminal output itself: the
// last picture stays on the terminal's normal screen until the started
// program writes, the shell's screen never shows between the two programs,
// and a program that cannot be started is said in the exit status.
#include <gtest/gtest.h>

#include "tests/support/pty_session.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

using Mouse = PtySession::MouseMode;

// The console host in launch mode (a last picture, a key, the hand-over),
// started by a shell that has written a line of its own on the terminal first.
void startLaunch(PtySession& p, const TmuxSession& files) {
  p.start("/bin/sh", {"-c", "echo SHELL SCREEN; exec ./vx_console_host launch"}, files.folder());
}

TEST(HandOverE2E, TheLastPictureStaysOnTheNormalScreenUntilTheGameWrites) {
  TmuxSession files;  // only its folder: the programs run on a pty of their own
  files.addProgram("vx_console_host");
  files.addStandIn("VX");
  files.keepStandInQuiet();
  PtySession p;
  // Each piece of output as a terminal would show it: once the program has
  // had the alternate screen, the shell's screen must not come back.
  bool hadAlternate = false, shellShownAgain = false;
  p.onOutput([&] {
    hadAlternate = hadAlternate || p.alternateScreen();
    if (hadAlternate && !p.alternateScreen() &&
        p.screenText().find("SHELL SCREEN") != std::string::npos)
      shellShownAgain = true;
  });
  startLaunch(p, files);
  ASSERT_TRUE(p.waitUntil([&] { return p.alternateScreen() && !p.row(22).empty(); }))
      << p.screenText();
  p.send("x");
  ASSERT_TRUE(p.waitUntil([&] { return files.fileExists("VX.ARGS"); })) << p.screenText();
  auto rec = files.waitForStandIn();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->args, std::vector<std::string>{"/CHAIN"});
  EXPECT_EQ(rec->state.substr(0, rec->state.find('\n')), "icanon=1 echo=1");
  // Whatever the hand-over sent has arrived once the picture's cursor is placed.
  ASSERT_TRUE(p.waitUntil([&] { return p.cursorRow() == 23 && p.cursorCol() == 1; }))
      << p.screenText();

  EXPECT_TRUE(hadAlternate);
  EXPECT_FALSE(shellShownAgain);
  EXPECT_FALSE(p.alternateScreen());
  EXPECT_EQ(p.mouseMode(), Mouse::None);
  EXPECT_TRUE(p.cursorVisible());
  EXPECT_EQ(p.cursorShape(), PtySession::CursorShape::Block);
  std::vector<std::string> rows(25);
  rows[9] = std::string(29, ' ') + "LAST PICTURE";
  rows[21] = " Handing over";
  rows[24] = std::string(79, ' ') + "*";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(p.row(r), rows[static_cast<size_t>(r - 1)]) << r;
  // Yellow on blue, in the terminal's numbering bright yellow (11) on blue (4);
  // the blinking star light grey on red; the blanks light grey on black.
  EXPECT_EQ(p.cell(10, 30).fg, 11);
  EXPECT_EQ(p.cell(10, 30).bg, 4);
  EXPECT_FALSE(p.cell(10, 30).blink);
  EXPECT_TRUE(p.cell(25, 80).blink);
  EXPECT_EQ(p.cell(25, 80).bg, 1);
  EXPECT_EQ(p.cell(25, 80).fg, 7);
  EXPECT_EQ(p.cell(1, 1).bg, 0);

  // The game's first words go where the cursor was left; its status is ours.
  files.releaseStandIn();
  EXPECT_TRUE(p.waitUntil([&] { return p.row(23) == "VX stand-in started with: /CHAIN"; }))
      << p.screenText();
  EXPECT_EQ(p.waitForExit(), 0);
  EXPECT_EQ(p.row(10), std::string(29, ' ') + "LAST PICTURE");
}

TEST(HandOverE2E, AProgramThatCannotBeStartedEndsWithStatus126) {
  TmuxSession files;
  files.addProgram("vx_console_host");
  files.writeFile("VX", "not a program");  // there, but not executable
  PtySession p;
  startLaunch(p, files);
  ASSERT_TRUE(p.waitForText("Handing over")) << p.screenText();
  p.send("x");
  EXPECT_EQ(p.waitForExit(), 126) << p.screenText();
  EXPECT_FALSE(p.alternateScreen());
  EXPECT_EQ(p.mouseMode(), Mouse::None);
}

}  // namespace
}  // namespace vx::e2e
