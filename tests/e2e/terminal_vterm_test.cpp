// What tmux does not show, read from the terminal output itself: the cursor's
// shape and blinking, the mouse mode, blinking cells, and all of it undone
// when the program ends.
#include <gtest/gtest.h>

#include "tests/support/pty_session.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

using Shape = PtySession::CursorShape;
using Mouse = PtySession::MouseMode;

TEST(TerminalVtermE2E, CursorShapeMouseModeAndBlinkThenAllUndone) {
  PtySession p;
  p.start(TmuxSession::probeFile(), {}, "/");
  ASSERT_TRUE(p.waitForText("READY")) << p.screenText();
  ASSERT_TRUE(p.waitUntil([&] { return p.cursorVisible() && p.cursorRow() == 20; }));
  EXPECT_EQ(p.cursorCol(), 6);
  // Scan lines 6-7: a blinking underline.
  EXPECT_EQ(p.cursorShape(), Shape::Underline);
  EXPECT_TRUE(p.cursorBlinking());
  EXPECT_EQ(p.mouseMode(), Mouse::Move);
  EXPECT_TRUE(p.alternateScreen());
  EXPECT_TRUE(p.cell(6, 1).blink);
  EXPECT_FALSE(p.cell(5, 1).blink);
  EXPECT_EQ(p.cell(5, 2).fg, 4);    // blue
  EXPECT_EQ(p.cell(5, 10).fg, 12);  // bright blue
  EXPECT_EQ(p.cell(5, 2).bg, 4);

  // Scan lines 4-7, the half block, show as a block.
  p.send("S");
  EXPECT_TRUE(p.waitUntil([&] { return p.cursorShape() == Shape::Block; }));
  p.send("H");
  EXPECT_TRUE(p.waitUntil([&] { return !p.cursorVisible(); }));

  p.send("Q");
  EXPECT_EQ(p.waitForExit(), 0);
  // The terminal's own cursor style back, the mouse off, the shell's screen.
  EXPECT_NE(p.output().rfind("\x1b[2 q"), std::string::npos);
  EXPECT_EQ(p.mouseMode(), Mouse::None);
  EXPECT_FALSE(p.alternateScreen());
  EXPECT_TRUE(p.cursorVisible());
}

TEST(TerminalVtermE2E, EightColourTerminalShowsBrightColoursAsBold) {
  PtySession p;
  p.start(TmuxSession::probeFile(), {}, "/", {{"TERM", "xterm"}});
  ASSERT_TRUE(p.waitForText("READY")) << p.screenText();
  EXPECT_EQ(p.cell(5, 2).fg, 4);
  EXPECT_FALSE(p.cell(5, 2).bold);
  EXPECT_EQ(p.cell(5, 10).fg, 4);
  EXPECT_TRUE(p.cell(5, 10).bold);
  p.send("Q");
  EXPECT_EQ(p.waitForExit(), 0);
}

}  // namespace
}  // namespace vx::e2e
