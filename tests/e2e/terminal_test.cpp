// The real terminal, through the probe program: the character set, colours,
// keys, mouse, resizing, the cursor, and the terminal left sane on every way
// out.
#include <gtest/gtest.h>
#include <signal.h>

#include "runtime/cp437.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// A probe running in a pane, ready for keys.
struct Probe {
  TmuxSession s;
  explicit Probe(const std::map<std::string, std::string>& env = {}) {
    s.addProbe();
    s.start("PROBE", {}, env);
  }
  bool ready() { return s.waitForRow(20, "READY"); }
  bool keysLogged(const std::string& log) { return s.waitForRow(21, "KEYS:" + log); }
  // The terminal as the shell had it: canonical input with echo, no mouse
  // reporting, the shell's own screen.
  void expectSane() {
    std::string stty = s.sttyAfterExit();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_NE(stty.find(" icrnl"), std::string::npos) << stty;
    EXPECT_FALSE(s.mouseReportingOn());
    EXPECT_FALSE(s.alternateScreenOn());
  }
};

TEST(TerminalE2E, ShowsEveryCodePage437CharacterAsItsUnicodeForm) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  auto rows = p.s.screen();
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    std::string codes;
    for (int i = 0; i < 64; ++i) codes.push_back(static_cast<char>(r * 64 + i));
    std::string want = rt::cp437ToUtf8(codes);
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(rows[static_cast<size_t>(r)], want);
  }
  // The whole bottom row, the lower right corner included.
  EXPECT_EQ(rows[24], rt::cp437ToUtf8("\xC0" + std::string(78, '\xC4') + "\xD9"));
}

TEST(TerminalE2E, ColoursInTheTextScreensNumberingAndBlink) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  std::string attrs = p.s.screenWithAttributes();
  // Foreground 0-15 on blue: black, blue, green, cyan, red, magenta, brown,
  // light grey, then the bright forms through the terminal's sixteen colours.
  EXPECT_NE(attrs.find("\x1b[30m\x1b[44mA\x1b[34mB\x1b[32mC\x1b[36mD\x1b[31mE\x1b[35mF\x1b[33mG"
                       "\x1b[37mH\x1b[90mI\x1b[94mJ\x1b[92mK\x1b[96mL\x1b[91mM\x1b[95mN\x1b[93mO"
                       "\x1b[97mP"),
            std::string::npos);
  EXPECT_NE(attrs.find("\x1b[5mBLINK"), std::string::npos);
}

TEST(TerminalE2E, KeysArriveAsCharactersOrZeroAndTheScanCode) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  struct Case {
    std::vector<std::string> keys;  // by tmux's names, or typed text when literal
    bool literal;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {{"Up", "Down", "Left", "Right"}, false, "[0 72][0 80][0 75][0 77]"},
      {{"Home", "End", "IC", "DC", "PPage", "NPage"},
       false,
       "[0 71][0 79][0 82][0 83][0 73][0 81]"},
      {{"F1", "F2", "F9", "F11", "F12"}, false, "[0 59][0 60][0 67][0 133][0 134]"},
      {{"Escape", "Enter", "BSpace", "C-h", "Tab"}, false, "[27][13][8][8][9]"},
      {{"aZ5 "}, true, "[97][90][53][32]"},
      // Characters with a code page 437 form arrive as that code; others not at all.
      {{"é£░€ü"}, true, "[130][156][176][129]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    if (c.literal)
      p.s.type(c.keys[0]);
    else
      p.s.sendKeys(c.keys);
    auto endsWith = [&] {
      std::string r = p.s.row(21);
      return r.size() >= c.logged.size() &&
             r.compare(r.size() - c.logged.size(), std::string::npos, c.logged) == 0;
    };
    EXPECT_TRUE(TmuxSession::waitUntil(endsWith)) << describeScreen(p.s);
  }
}

TEST(TerminalE2E, EscapeArrivesAlone) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  // Esc then a letter a moment later: two keys, not one sequence.
  p.s.sendKeys({"Escape"});
  ASSERT_TRUE(p.keysLogged("[27]")) << describeScreen(p.s);
  p.s.sendKeys({"["});
  EXPECT_TRUE(p.keysLogged("[27][91]")) << describeScreen(p.s);
}

TEST(TerminalE2E, MouseMotionAndButtonsInTextCells) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  ASSERT_TRUE(TmuxSession::waitUntil([&] { return p.s.mouseReportingOn(); }));
  p.s.sendMouse(35, 10, 5);  // motion with no button held
  EXPECT_TRUE(p.s.waitForRow(22, "MOUSE 10 5 0 #1")) << describeScreen(p.s);
  p.s.sendMouse(0, 12, 6);  // left down
  EXPECT_TRUE(p.s.waitForRow(22, "MOUSE 12 6 1 #2")) << describeScreen(p.s);
  p.s.sendMouse(32, 13, 6);  // dragged with the left held
  EXPECT_TRUE(p.s.waitForRow(22, "MOUSE 13 6 1 #3")) << describeScreen(p.s);
  p.s.sendMouse(2, 80, 25);  // right down as well
  EXPECT_TRUE(p.s.waitForRow(22, "MOUSE 80 25 3 #4")) << describeScreen(p.s);
  p.s.sendMouse(0, 80, 25, /*press=*/false);
  EXPECT_TRUE(p.s.waitForRow(22, "MOUSE 80 25 2 #5")) << describeScreen(p.s);
  p.s.sendMouse(2, 1, 1, /*press=*/false);
  EXPECT_TRUE(p.s.waitForRow(22, "MOUSE 1 1 0 #6")) << describeScreen(p.s);
  // A key after the reports is still one key.
  p.s.sendKeys({"x"});
  EXPECT_TRUE(p.keysLogged("[120]")) << describeScreen(p.s);
}

TEST(TerminalE2E, CursorFollowsTheScreenAndHides) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    auto c = p.s.cursor();
    return c.visible && c.row == 20 && c.col == 6;
  }));
  p.s.sendKeys({"H"});
  EXPECT_TRUE(TmuxSession::waitUntil([&] { return !p.s.cursor().visible; }));
  p.s.sendKeys({"H"});
  EXPECT_TRUE(TmuxSession::waitUntil([&] { return p.s.cursor().visible; }));
}

TEST(TerminalE2E, ASmallTerminalGetsANoticeAndTheScreenComesBackWhole) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  p.s.sendKeys({"a"});
  ASSERT_TRUE(p.keysLogged("[97]"));
  const auto before = p.s.screen();
  p.s.resize(60, 20);
  EXPECT_TRUE(p.s.waitForRow(1, "at least 80 columns by 25 rows")) << describeScreen(p.s);
  // Keys still arrive while the notice is up, and show once it is large enough.
  p.s.sendKeys({"b"});
  p.s.resize(80, 25);
  ASSERT_TRUE(p.keysLogged("[97][98]")) << describeScreen(p.s);
  auto after = p.s.screen();
  after[20] = before[20];
  EXPECT_EQ(after, before);
}

TEST(TerminalE2E, TheSmallTerminalsNoticeIsWrappedAtItsWidthAndReadWhole) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  struct Case {
    int cols, rows;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {60,
       20,
       {"Please make this terminal at least 80 columns by 25 rows (it", "is 60 by 20).",
        "F10 ends the program."}},
      {40,
       12,
       {"Please make this terminal at least 80", "columns by 25 rows (it is 40 by 12).",
        "F10 ends the program."}},
      {24,
       10,
       {"Please make this", "terminal at least 80", "columns by 25 rows (it", "is 24 by 10).",
        "F10 ends the program."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    p.s.resize(c.cols, c.rows);
    std::vector<std::string> want = c.lines;
    want.resize(25);
    EXPECT_TRUE(TmuxSession::waitUntil([&] { return p.s.screen() == want; }))
        << describeScreen(p.s);
  }
  p.s.sendKeys({"F10"});
  EXPECT_EQ(p.s.waitForExit(), 0) << describeScreen(p.s);
}

TEST(TerminalE2E, F10EndsTheProgramAndLeavesTheTerminalSane) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  p.s.sendKeys({"F10"});
  EXPECT_EQ(p.s.waitForExit(), 0) << describeScreen(p.s);
  p.expectSane();
}

TEST(TerminalE2E, EndingSignalsLeaveTheTerminalSane) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    Probe p;
    ASSERT_TRUE(p.ready()) << describeScreen(p.s);
    p.s.signalProgram(sig);
    EXPECT_EQ(p.s.waitForExit(), 128 + sig);
    p.expectSane();
  }
}

TEST(TerminalE2E, ClosingTheTerminalEndsTheProgram) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  const pid_t pid = p.s.programPid();
  p.s.closeTerminal();
  EXPECT_TRUE(TmuxSession::waitUntil([&] { return kill(pid, 0) != 0; }));
}

TEST(TerminalE2E, ControlCEndsTheProgramAndLeavesTheTerminalSane) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  p.s.sendKeys({"C-c"});
  EXPECT_EQ(p.s.waitForExit(), 128 + SIGINT);
  p.expectSane();
}

TEST(TerminalE2E, ARuntimeErrorIsShownAndEndsAfterTheEndPromptWithStatus2) {
  Probe p;
  ASSERT_TRUE(p.ready()) << describeScreen(p.s);
  p.s.sendKeys({"E"});  // opens a file that is not there
  ASSERT_TRUE(p.s.waitForText("Press any key to continue")) << describeScreen(p.s);
  EXPECT_NE(p.s.screenText().find("File not found (error 53)"), std::string::npos)
      << describeScreen(p.s);
  EXPECT_FALSE(p.s.ended());
  const std::vector<std::string> before = p.s.screen();
  p.s.sendKeys({"x"});
  EXPECT_EQ(p.s.waitForExit(), 2);
  p.expectSane();
  // The message stays on the normal screen with the whole last picture,
  // which reaches the bottom row: it moves up a row, so that the shell's
  // prompt goes on the line below it.
  std::vector<std::string> after(before.begin() + 1, before.end());
  after.push_back("");
  EXPECT_EQ(p.s.screen(), after);
  const auto cursor = p.s.cursor();
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.col, 1);
}

TEST(TerminalE2E, WithoutAUtf8LocaleSaysSo) {
  Probe p({{"LANG", "C"}, {"LC_ALL", "C"}});
  EXPECT_EQ(p.s.waitForExit(), 1);
  EXPECT_NE(p.s.screenText().find("This program needs a UTF-8 locale to draw its screen"),
            std::string::npos)
      << describeScreen(p.s);
}

}  // namespace
}  // namespace vx::e2e
