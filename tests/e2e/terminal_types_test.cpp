// The terminal types people have: each one the programs accept works with
// F10 and every key whatever it sends, and one that cannot show the screen
// is refused with the reason.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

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

// The terminal types in common use, each of which the programs accept.
const std::vector<std::string> kAcceptedTypes = {
    "vt100", "vt220", "xterm", "xterm-256color", "screen", "tmux-256color", "linux"};

// The creator waiting in its stardate field, under the terminal type.
bool reachStardateField(TmuxSession& s, const std::string& term) {
  s.addProgram("VXCREATE");
  s.start("VXCREATE", {}, {{"TERM", term}});
  if (!s.waitForText("Do you want Instructions (y or n)?")) return false;
  s.type("n");
  return TmuxSession::waitUntil([&] {
    auto c = s.cursor();
    return s.row(10).rfind(" Stardate: ", 0) == 0 && c.row == 10 && c.col == 12 && c.visible;
  });
}

class F10UnderEveryType : public ::testing::TestWithParam<std::string> {};

// F10 as the terminal sends it (tmux sends ESC [ 2 1 ~ whatever the type
// says) ends the program at once: at the title, in a field, at a question.
TEST_P(F10UnderEveryType, EndsTheProgramAtTheTitleInAFieldAndAtAQuestion) {
  const std::string term = GetParam();
  {
    SCOPED_TRACE("at the title");
    TmuxSession s;
    s.addProgram("KALDRON");
    s.start("KALDRON", {}, {{"TERM", term}});
    // The banner's first row is drawn while the tune plays.
    ASSERT_TRUE(s.waitForRow(4, "\u2588\u2588")) << describeScreen(s);
    s.sendKeys({"F10"});
    EXPECT_EQ(s.waitForExit(), 0) << describeScreen(s);
  }
  {
    SCOPED_TRACE("at a yes or no question");
    TmuxSession s;
    s.addProgram("VXCREATE");
    s.start("VXCREATE", {}, {{"TERM", term}});
    ASSERT_TRUE(s.waitForText("Do you want Instructions (y or n)?")) << describeScreen(s);
    s.sendKeys({"F10"});
    EXPECT_EQ(s.waitForExit(), 0) << describeScreen(s);
  }
  {
    SCOPED_TRACE("in a field");
    TmuxSession s;
    ASSERT_TRUE(reachStardateField(s, term)) << describeScreen(s);
    s.sendKeys({"F10"});
    EXPECT_EQ(s.waitForExit(), 0) << describeScreen(s);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, F10UnderEveryType, ::testing::ValuesIn(kAcceptedTypes),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Sequences the terminal description does not list, sent into the creator's
// four-cell stardate field (columns 12 to 15) one after the other: each
// edits the field as its key means or leaves it as it is; none ends the
// field, and nothing is typed into it or into the next prompt.
TEST(TerminalTypesE2E, KeySequencesTheDescriptionDoesNotListWorkInAField) {
  struct Step {
    std::string name;
    std::string bytes;
    std::string field;  // row 10 after the step
    int col;            // the cursor's column after it
  };
  const std::vector<Step> steps = {
      {"typed", "1234", " Stardate: 1234", 15},
      {"Home as CSI 1 ~", "\x1b[1~", " Stardate: 1234", 12},
      {"End as CSI 4 ~", "\x1b[4~", " Stardate: 1234", 15},
      {"Home as CSI H", "\x1b[H", " Stardate: 1234", 12},
      {"End as CSI F", "\x1b[F", " Stardate: 1234", 15},
      {"Home as SS3 H", "\x1bOH", " Stardate: 1234", 12},
      {"End as SS3 F", "\x1bOF", " Stardate: 1234", 15},
      {"Ctrl-Left", "\x1b[1;5D", " Stardate: 1234", 14},
      {"Shift-Left", "\x1b[1;2D", " Stardate: 1234", 13},
      {"Ctrl-Right", "\x1b[1;5C", " Stardate: 1234", 14},
      {"Delete", "\x1b[3~", " Stardate: 124", 14},
      {"Insert, then a digit", "\x1b[2~9", " Stardate: 1294", 15},
      {"Insert again, then a digit", "\x1b[2~\x1b[1~5", " Stardate: 5294", 13},
      // Each of these is dropped; Home after them shows they are done.
      {"the Menu key (CSI 29 ~)", "\x1b[29~\x1b[1~", " Stardate: 5294", 12},
      {"F13 to F20", "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~\x1b[C",
       " Stardate: 5294", 13},
      {"an unknown CSI with its final byte", "\x1b[5;7x\x1b[1~", " Stardate: 5294", 12},
  };
  for (const std::string term : {"vt100", "vt220", "xterm-256color"}) {
    SCOPED_TRACE(term);
    TmuxSession s;
    ASSERT_TRUE(reachStardateField(s, term)) << describeScreen(s);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      s.sendBytes(step.bytes);
      EXPECT_TRUE(TmuxSession::waitUntil([&] {
        auto c = s.cursor();
        return s.row(10) == step.field && c.row == 10 && c.col == step.col;
      })) << describeScreen(s);
    }
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Galaxy Size (10-70)?")) << describeScreen(s);
    EXPECT_EQ(s.row(10), " Stardate: 5294");
    EXPECT_EQ(s.row(12), " Galaxy Size (10-70)?");
    s.sendKeys({"F10"});
    EXPECT_EQ(s.waitForExit(), 0);
  }
}

}  // namespace
}  // namespace vx::e2e
