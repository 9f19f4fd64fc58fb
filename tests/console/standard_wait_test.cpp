/*
 * Checks the pause for a key or click, the timed delay, the random integers and the page stop near
 * the foot of the screen. Input is scripted before the call under test, and time is the runtime's
 * virtual time, so waits of hours cost nothing. After the call, the elapsed time, the keys still
 * waiting and the screen tell what ended the wait and what it used up.
 */
#include <gtest/gtest.h>

#include "tests/console/console_fixture.h"

namespace vx {
namespace {

using vx::testing::ScriptExhausted;

class PauseTest : public ConsoleTest {};

TEST_F(PauseTest, PromptBeepAndBlankedAfterwards) {
  con.locate(25, 1);
  con.print(std::string(79, 'X'));
  // With no input scripted, the idle limit makes PAUSE throw while it is still waiting, which
  // leaves the prompt on the screen to be looked at.
  t.setIdleLimit(1);
  EXPECT_THROW(standard.PAUSE(), ScriptExhausted);
  // The prompt fills columns 13 to 65, so the X's from 66 to 79 are still there while it waits.
  EXPECT_EQ(at(25, 13, 53), kPrompt);
  EXPECT_EQ(at(25, 66, 14), std::string(14, 'X'));
  ASSERT_EQ(t.tones().size(), 1u);
  EXPECT_NEAR(t.tones()[0].hz, 900, 1);

  t.key("q");
  standard.PAUSE();
  EXPECT_EQ(at(25, 1, 12), std::string(12, 'X'));
  // More is blanked than the prompt covered: 65 columns from 13, thus up to 77. Only the X's in 78
  // and 79 survive on the right, and the cursor stops just behind the blanks.
  EXPECT_EQ(at(25, 13, 65), std::string(65, ' '));
  EXPECT_EQ(at(25, 78, 2), "XX");
  EXPECT_EQ(con.cursorRow(), 25);
  EXPECT_EQ(con.cursorColumn(), 78);
  EXPECT_EQ(t.text().find("XX\n"), std::string::npos);  // not scrolled
}

TEST_F(PauseTest, ExtendedKeyIsTakenAsOneKey) {
  // Were the arrow key read as two keys, its second half would end a later pause; here z must be
  // the next key left.
  t.extended(rt::scan::kUp).key("z");
  standard.PAUSE();
  EXPECT_EQ(con.pollKey(), "z");
}

TEST_F(PauseTest, KeyWhileTheButtonIsDownWaitsForTheRelease) {
  // The button goes down first, so x arrives while it is held; the release 3 seconds later is what
  // lets PAUSE return.
  t.mouse(10, 10, 1).key("x").after(3).mouse(10, 10, 0);
  standard.PAUSE();
  EXPECT_TRUE(t.scriptDone());
  EXPECT_GE(t.elapsed(), 3.0);
  EXPECT_EQ(con.pollKey(), "");  // the key was taken
}

TEST_F(PauseTest, ClickEndsItAfterTheRelease) {
  t.after(1).mouse(60, 3, 1).after(2).mouse(60, 3, 0).key("k");
  standard.PAUSE();
  EXPECT_GE(t.elapsed(), 3.0);
  EXPECT_EQ(con.pollKey(), "k");  // the release ended it; the key waits
}

TEST_F(PauseTest, RightButtonDoesNothing) {
  // Button value 2 is pressed and released at once, and the pause must still last until the key at
  // 2 seconds.
  t.mouse(10, 10, 2).mouse(10, 10, 0).after(2).key("k");
  standard.PAUSE();
  EXPECT_GE(t.elapsed(), 2.0);
  EXPECT_TRUE(t.scriptDone());
}

TEST_F(PauseTest, F10EndsTheProgramDuringThePause) {
  con.trapF10(true);
  t.f10();
  auto how = vx::testing::runProgram([&] { standard.PAUSE(); });
  ASSERT_TRUE(how.has_value());
  EXPECT_EQ(how->how, rt::ProgramExit::How::F10);
}

TEST(DelayTest, WaitsTheSecondsByTheClock) {
  struct Case {
    const char* name;
    double start;
    float seconds;
    double low, high;
  } cases[] = {
      {"five seconds at noon", 43200, 5, 4.9, 5.1},
      {"zero returns at once", 43200, 0, 0, 0.01},
      {"negative returns at once", 43200, -3, 0, 0.01},
      {"two seconds from one before midnight", 86399, 2, 1.9, 2.1},
      {"ending just after midnight", 86399.5, 0.7, 0.55, 0.8},
      {"ending just before midnight", 86390, 9, 8.9, 9.1},
      // The clock's last value of the day is 86399.945; an end between it
      // and midnight is reached at midnight, not a day later.
      {"ending after the day's last tick", 86398.96, 1, 0.95, 1.1},
      {"five seconds ending on midnight", 86395.01, 5, 4.9, 5.1},
  };
  // Each case gets its own runtime, whose clock starts at the given second of the day. Two seconds
  // from 86399 end at 86401, which the clock shows as 1, so a plain comparison with the sum would
  // never be met.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vx::testing::TestRuntime t(c.start);
    MouseShim mouse(t.console());
    Standard standard(t.console(), mouse);
    standard.DELAY(c.seconds);
    EXPECT_GE(t.elapsed(), c.low);
    EXPECT_LE(t.elapsed(), c.high);
  }
}

TEST(DelayTest, AWaitEndingMoreThanADayAfterMidnightWaitsItAll) {
  vx::testing::TestRuntime t(86000);
  // Set far above the length of this wait, so that the idle runtime does not throw ScriptExhausted
  // before the delay is over.
  t.setIdleLimit(1e6);
  MouseShim mouse(t.console());
  Standard standard(t.console(), mouse);
  // The end is 86000 + 87000 = 173000, and taking off one day of 86400 leaves 86600, a value the
  // clock never shows. The wait must therefore count both midnights it passes.
  standard.DELAY(87000);
  EXPECT_NEAR(t.elapsed(), 87000, 0.2);
}

// The wait is a sleep until the clock reaches the end, not a read of every
// tick (91 wake-ups in five seconds): input wakes it, F10 ends the program
// there, and a key typed meanwhile is kept for later.
TEST(DelayTest, SleepsToItsEndWakingOnlyForInput) {
  {
    vx::testing::TestRuntime t;
    MouseShim mouse(t.console());
    Standard standard(t.console(), mouse);
    standard.DELAY(5);
    EXPECT_GE(t.elapsed(), 4.9);
    EXPECT_LE(t.waits(), 3);
  }
  {
    vx::testing::TestRuntime t;
    t.after(1).key("k");
    MouseShim mouse(t.console());
    Standard standard(t.console(), mouse);
    standard.DELAY(2);
    // The key at 1 second wakes the wait but must not shorten it.
    EXPECT_GE(t.elapsed(), 1.9);
    EXPECT_LE(t.elapsed(), 2.1);
    EXPECT_LE(t.waits(), 4);
    EXPECT_EQ(t.console().pollKey(), "k");
  }
  {
    vx::testing::TestRuntime t;
    t.after(0.5).f10();
    t.console().trapF10(true);
    MouseShim mouse(t.console());
    Standard standard(t.console(), mouse);
    auto end = vx::testing::runProgram([&] { standard.DELAY(2); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->how, rt::ProgramExit::How::F10);
    EXPECT_NEAR(t.elapsed(), 0.5, 1e-6);
  }
}

TEST(IntrndTest, RangeAndZero) {
  // Both runtimes start with the same random sequence, so fresh shows what the first draw of t has
  // to be.
  vx::testing::TestRuntime t, fresh;
  MouseShim mouse(t.console());
  Standard standard(t.console(), mouse);
  EXPECT_EQ(standard.INTRND(0), 0);
  // Nothing was drawn for 0: the next fraction is the first one.
  EXPECT_EQ(t.console().randomFraction(), fresh.console().randomFraction());

  bool low = false, high = false;
  // With 20000 draws each of the 500 values is expected about 40 times, so both ends are
  // practically sure to turn up. 32767 is the largest int16_t, where a result one too high would
  // overflow.
  for (int i = 0; i < 20000; ++i) {
    int16_t v = standard.INTRND(500);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 500);
    low |= v == 1;
    high |= v == 500;
    ASSERT_EQ(standard.INTRND(1), 1);
    int16_t big = standard.INTRND(32767);
    ASSERT_GE(big, 1);
    ASSERT_LE(big, 32767);
  }
  EXPECT_TRUE(low && high);
}

class CursorLineTest : public ConsoleTest {};

TEST_F(CursorLineTest, PagesOnlyOnRow24) {
  // The rows on either side of 24 must return 0 and leave the text alone, without waiting for a
  // key.
  for (int row : {23, 25}) {
    SCOPED_TRACE(row);
    con.locate(row, 5);
    con.print("keep");
    EXPECT_EQ(standard.CURSORLINE(), 0);
    EXPECT_EQ(at(row, 5, 4), "keep");
  }
  con.locate(24, 1);
  t.key(" ");
  EXPECT_EQ(standard.CURSORLINE(), 1);
  EXPECT_TRUE(t.scriptDone());
  // An empty screen reads as 25 empty rows joined by 24 line ends.
  EXPECT_EQ(t.text(), std::string(24, '\n'));
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorColumn(), 1);
}

}  // namespace
}  // namespace vx
