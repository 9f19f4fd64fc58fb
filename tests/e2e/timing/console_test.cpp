// The field editor, the menu and the pause prompt with real keys and a real
// mouse in a real terminal, and what waiting in them costs the processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <regex>

#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// Whether the item is shown highlighted (black on light grey) in a capture
// with attributes.
bool highlighted(const TmuxSession& s, const std::string& item) {
  std::string attrs = s.screenWithAttributes();
  size_t at = attrs.find(" " + item + " ");
  if (at == std::string::npos) return false;
  // The attribute sequences right in front of the item.
  std::string seq;
  for (size_t i = at; i > 0 && attrs[i - 1] == 'm';) {
    size_t e = attrs.rfind("\x1b[", i - 1);
    if (e == std::string::npos) break;
    seq.insert(0, attrs.substr(e, i - e));
    i = e;
  }
  return seq.find("30") != std::string::npos && seq.find("47") != std::string::npos;
}

bool clockOnRow(const TmuxSession& s, int row) {
  static const std::regex clock(".*\\d\\d:\\d\\d:\\d\\d$");
  return std::regex_match(s.row(row), clock);
}

TEST(ConsoleE2E, FieldEditorAndMenuWithRealKeysAndMouse) {
  TmuxSession s;
  s.addProgram("vx_console_host");
  s.start("vx_console_host");
  ASSERT_TRUE(s.waitForRow(3, "Name: ABCD")) << describeScreen(s);
  EXPECT_TRUE(TmuxSession::waitUntil([&] {
    auto c = s.cursor();
    return c.col == 7 && c.row == 3 && c.visible;
  }));

  // End, two letters, then Home and an insert; Delete and Backspace.
  s.sendKeys({"End"});
  s.type("EF");
  s.sendKeys({"Home", "IC"});
  s.type("Z");
  s.sendKeys({"Right", "DC", "End", "BSpace"});
  ASSERT_TRUE(s.waitForRow(3, "Name: ZACDE")) << describeScreen(s);
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitForRow(6, "Date: 3000")) << describeScreen(s);
  s.type("1x2-");
  s.sendKeys({"Enter"});

  // The menu with the arrow keys.
  ASSERT_TRUE(TmuxSession::waitUntil([&] { return clockOnRow(s, 1); })) << describeScreen(s);
  EXPECT_EQ(s.row(10), std::string(29, ' ') + "╔══Player══╗");
  EXPECT_EQ(s.row(11), std::string(29, ' ') + "║ Computer ║");
  EXPECT_TRUE(highlighted(s, "Computer")) << s.screenWithAttributes();
  s.sendKeys({"Down", "Down", "Up"});
  EXPECT_TRUE(TmuxSession::waitUntil([&] { return highlighted(s, "Ann"); }))
      << s.screenWithAttributes();
  s.sendKeys({"Enter"});

  // A click answers the pause prompt and shows the shim where the pointer is.
  ASSERT_TRUE(s.waitForText("Press any key or click left mouse button to continue."))
      << describeScreen(s);
  s.sendMouse(0, 40, 12, true);
  s.sendMouse(0, 40, 12, false);

  // The mouse menu: two rows of motion do nothing, a third moves one item,
  // and a click takes the highlighted item once released. (A click elsewhere
  // would bring the pointer's travel to it as motion.)
  ASSERT_TRUE(TmuxSession::waitUntil([&] { return clockOnRow(s, 2); })) << describeScreen(s);
  EXPECT_TRUE(highlighted(s, "Computer"));
  s.sendMouse(35, 40, 13);
  s.sendMouse(35, 40, 14);
  s.sendMouse(35, 40, 15);
  EXPECT_TRUE(TmuxSession::waitUntil([&] { return highlighted(s, "Ann"); }))
      << s.screenWithAttributes();
  EXPECT_FALSE(highlighted(s, "Bob"));
  s.sendMouse(0, 40, 15, true);
  s.sendMouse(0, 40, 15, false);

  ASSERT_TRUE(s.waitForRow(22, "DONE")) << describeScreen(s);
  EXPECT_EQ(s.row(20), "FIELD=[ZACDE   ] NUMBER=[1200]");
  EXPECT_EQ(s.row(21), "KEYS=2 MOUSE=2");
  s.type("Q");
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST(ConsoleE2E, WaitingInThePauseOrTheMenuCostsLittle) {
  for (const std::string mode : {"pause", "menu"}) {
    SCOPED_TRACE(mode);
    TmuxSession s;
    s.addProgram("vx_console_host");
    s.start("vx_console_host", {mode});
    ASSERT_TRUE(TmuxSession::waitUntil([&] {
      return mode == "pause" ? !s.row(25).empty() : clockOnRow(s, 1);
    })) << describeScreen(s);
    ASSERT_NE(s.programPid(), 0);
    // Measuring takes real time: two windows of 4 seconds, the lower share
    // counting, so that a busy neighbour in one window does not decide it.
    double share = 1;
    for (int window = 0; window < 2; ++window) {
      double cpu0 = s.programCpuSeconds();
      auto t0 = std::chrono::steady_clock::now();
      TmuxSession::waitUntil([] { return false; }, 4.0);
      double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      share = std::min(share, (s.programCpuSeconds() - cpu0) / wall);
    }
    std::cout << "[ figure ] waiting in " << mode << ": " << share * 100 << "% of a core\n";
    // On a quiet machine the share is well below 1% (bench/console_bench);
    // a test machine busy with other tests makes every wake-up dearer, so
    // the bound here is 2%: still far below a loop that spins, or one that
    // wakes twice as often as its pacing asks.
    EXPECT_LT(share, 0.02);
    s.sendKeys({"F10"});
    s.waitForExit();
  }
}

}  // namespace
}  // namespace vx::e2e
