// The terminal types people have: each one the programs accept works with
// F10 and every key whatever it sends, and one that cannot show the screen
// is refused with the reason.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace vx::e2e {
namespace {

// A type that cannot place the cursor or clear the screen gets no screen:
// status 1 and one line that says what it lacks.
TEST(TerminalTypesE2E, ATypeThatCannotShowTheScreenIsRefusedWithTheReason) {
  struct Case {
    std::string term;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"dumb",
       "This program cannot use the terminal type \"dumb\" (from TERM): it cannot place the "
       "cursor or clear the screen."},
      {"glasstty",
       "This program cannot use the terminal type \"glasstty\" (from TERM): it cannot place the "
       "cursor."},
      {"tty33",
       "This program cannot use the terminal type \"tty33\" (from TERM): it is a printing "
       "terminal, which cannot place the cursor or clear the screen."},
      {"no-such-terminal",
       "This program cannot use the terminal type \"no-such-terminal\" (from TERM): terminfo "
       "does not know it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TmuxSession s;
    s.addProgram("KALDRON");
    s.start("KALDRON", {}, {{"TERM", c.term}});
    EXPECT_EQ(s.waitForExit(), 1) << describeScreen(s);
    // The line as the pane wraps it at 80 columns, and nothing else.
    std::string shown;
    for (std::string row : s.screen())
      shown += row.size() < 80 ? row.append(80 - row.size(), ' ') : row;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, c.line) << describeScreen(s);
  }
}

}  // namespace
}  // namespace vx::e2e
