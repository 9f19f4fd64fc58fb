/*
 * Runs MOUSEMENU against scripted keys, pointer events and delays, then checks the drawn cells,
 * the choice and the time taken. The constructor sets up a framed one-column menu that waits for a
 * choice; a test alters those settings, fills the item array and queues input before calling run,
 * since a waiting menu returns only once input ends it. MOUSEMENU writes to both the settings and
 * the item array, so a second run in a test starts from what the first one left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/console/console_fixture.h"

namespace vx {
namespace {

using rt::scan::kDown;
using rt::scan::kLeft;
using rt::scan::kRight;
using rt::scan::kUp;
using vx::testing::TestRuntime;

class MouseMenuTest : public ConsoleTest {
 protected:
  // With the frame's corner at row 10, column 30, the first item starts at row 11, column 31, the
  // cell many tests look at.
  MouseMenuTest() {
    m.ACTION = 2;
    m.COLUMNS = 1;
    m.TOPROW = 10;
    m.LEFTCOL = 30;
    m.FGD = 7;
    m.BGDEDGE = 1;
    m.BGDBODY = 0;
    m.EDGELINE = 3;
  }
  // The array counts from 1 and the vector from 0, hence the i + 1. Calling this again also
  // replaces the display forms an earlier run left in the array.
  void items(const std::vector<std::string>& names) {
    text.dim(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) text(static_cast<int32_t>(i + 1)) = names[i];
  }
  int16_t run(const std::string& title = "Player", const std::string& prompt = "") {
    standard.MOUSEMENU(m, text, title, prompt);
    return m.CHOICE;
  }
  // The pointer has been seen at column 40, row 12.
  void pointerAt4012() {
    t.mouse(40, 12, 0);
    int16_t b = 0, h = 0, v = 0;
    // Function 11 reads the motion, so this call makes column 40, row 12 the point from which
    // later movement is measured. It also uses up whatever movement brought the pointer here from
    // an earlier case.
    mouse.MOUSE(11, b, h, v);
  }
  // Whether the cell shows the highlight (the colours swapped).
  bool lit(int r, int c) const { return t.cell(r, c).fg == m.BGDBODY && t.cell(r, c).bg == m.FGD; }

  // CHOICE goes both ways: the item to highlight first on the way in, the result on the way out. A
  // run that gives 2 therefore makes the next one start on item 2 unless the test resets it.
  MENUTYPE m;
  rt::Array1<std::string> text;
};

TEST_F(MouseMenuTest, FramedColumnOfThree) {
  items({"Computer", "  Ann", "Bob  "});
  // No input is queued, so the runtime throws once the menu has idled for the limit, and the
  // screen can be examined as it looks during the wait.
  t.setIdleLimit(1);
  EXPECT_THROW(run(), vx::testing::ScriptExhausted);  // look at it while it waits
  EXPECT_EQ(code(10, 30), 201);
  // The longest item, "Computer", has 8 characters once trimmed; a blank on each side makes 10,
  // columns 31 to 40, so the frame closes on 41.
  EXPECT_EQ(code(10, 41), 187);
  EXPECT_EQ(code(14, 30), 200);
  EXPECT_EQ(code(14, 41), 188);
  EXPECT_EQ(code(15, 30), ' ');
  EXPECT_EQ(at(10, 33, 6), "Player");
  EXPECT_EQ(at(11, 31, 10), " Computer ");
  EXPECT_EQ(at(12, 31, 10), " Ann      ");
  EXPECT_EQ(at(13, 31, 10), " Bob      ");
  EXPECT_TRUE(lit(11, 31));
  EXPECT_TRUE(lit(11, 40));
  EXPECT_EQ(t.cell(12, 31).fg, 7);
  EXPECT_EQ(t.cell(12, 31).bg, 0);
  EXPECT_EQ(t.cell(12, 36).bg, 1);  // past a short item: the frame's interior
  EXPECT_EQ(t.cell(10, 30).bg, 1);
  EXPECT_EQ(t.tones().size(), 1u);  // the beep
  EXPECT_FALSE(con.screen().cursorVisible());
  EXPECT_EQ(text(2), " Ann ");  // the display form
}

TEST_F(MouseMenuTest, FiveItemsInTwoColumns) {
  // Start item, key, the item highlighted afterwards.
  struct Case {
    int16_t from;
    int scan;
    int16_t to;
  } cases[] = {{5, kDown, 5},  {3, kRight, 3}, {4, kUp, 4},   {4, kLeft, 1}, {2, kRight, 5},
               {1, kDown, 2},  {2, kDown, 3},  {3, kDown, 3}, {1, kUp, 1},   {5, kUp, 4},
               {1, kRight, 4}, {5, kLeft, 2},  {1, kLeft, 1}, {4, kRight, 4}};
  // Five items in two columns need three rows, so Left and Right move by 3: 1 goes to 4 and 2 to
  // 5, while 3 stays because there is no item 6. Up and Down stop at the ends of a column, so 3
  // does not go down to 4.
  items({"a", "b", "c", "d", "e"});
  m.COLUMNS = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " scan " + std::to_string(c.scan));
    m.CHOICE = c.from;
    t.extended(c.scan).enter();
    EXPECT_EQ(run(), c.to);
    EXPECT_TRUE(t.scriptDone());
  }
  // Items 1-3 in the first column, 4-5 in the second, a blank cell below.
  EXPECT_EQ(at(11, 31, 3), " a ");
  EXPECT_EQ(at(13, 31, 3), " c ");
  EXPECT_EQ(at(11, 34, 3), " d ");
  EXPECT_EQ(at(12, 34, 3), " e ");
  EXPECT_EQ(at(13, 34, 3), "   ");
  EXPECT_EQ(code(10, 37), 187);  // frame to column 30 + 2 * 3 + 1
}

TEST_F(MouseMenuTest, FourItemsInThreeColumns) {
  items({"a", "b", "c", "d"});
  m.COLUMNS = 3;
  m.BGDEDGE = 1;
  m.BGDBODY = 2;
  m.ACTION = 0;
  EXPECT_EQ(run(), 0);
  // Four items in three columns take two rows and fill column by column, which leaves nothing for
  // the third. That column is still drawn, so the frame spans 3 * 3 + 2 columns, 30 to 40.
  EXPECT_EQ(at(11, 31, 9), " a  c    ");
  EXPECT_EQ(at(12, 31, 9), " b  d    ");
  EXPECT_EQ(t.cell(11, 38).bg, 2);  // the empty third column, drawn blank
  EXPECT_EQ(code(13, 30), 200);     // two rows
  EXPECT_EQ(code(13, 40), 188);
}

TEST_F(MouseMenuTest, SingleItem) {
  items({"only"});
  t.extended(kUp).extended(kDown).extended(kLeft).extended(kRight).enter();
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(lit(11, 31));
}

TEST_F(MouseMenuTest, Preselection) {
  items({"a", "b", "c"});
  struct Case {
    int16_t in, highlighted;
  } cases[] = {{3, 3}, {0, 1}, {4, 1}, {-1, 1}, {2, 2}};
  // Only 1 to 3 name an item here; 0, 4 and -1 all start on item 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    m.CHOICE = c.in;
    t.enter();
    EXPECT_EQ(run(), c.highlighted);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(lit(10 + i, 31), i == c.highlighted);
  }
}

TEST_F(MouseMenuTest, EscEnterAndOtherKeys) {
  items({"a", "b", "c"});
  t.extended(kDown).esc();
  EXPECT_EQ(run(), 0);
  m.CHOICE = 0;
  t.extended(kDown).type("x5 ").key("\t").extended(rt::scan::kHome).enter();
  EXPECT_EQ(run(), 2);
  EXPECT_TRUE(lit(12, 31));
}

TEST_F(MouseMenuTest, ClickAnywhereIsAcceptedAfterTheRelease) {
  items({"a", "b", "c"});
  m.CHOICE = 2;
  // The click lies outside the menu, yet it accepts the highlighted item 2, not an item under the
  // pointer. The call must last until the button comes up two seconds later.
  t.mouse(1, 25, 1).after(2).mouse(1, 25, 0);
  EXPECT_EQ(run(), 2);
  EXPECT_GE(t.elapsed(), 2.0);
  // A quick click between two polls counts too.
  t.mouse(80, 1, 1).mouse(80, 1, 0);
  EXPECT_EQ(run(), 2);
  // The right button does nothing.
  t.mouse(5, 5, 2).mouse(5, 5, 0).after(1).esc();
  EXPECT_EQ(run(), 0);
}

TEST_F(MouseMenuTest, MotionOfMoreThanTwoCellsMakesOneStep) {
  struct Case {
    const char* name;
    std::function<void(TestRuntime&)> move;
    int16_t chosen;
  } cases[] = {
      {"two cells right", [](TestRuntime& t) { t.mouse(42, 12, 0); }, 2},
      {"three cells right", [](TestRuntime& t) { t.mouse(43, 12, 0); }, 5},
      {"two and one cells right",
       [](TestRuntime& t) { t.mouse(42, 12, 0).after(0.5).mouse(43, 12, 0); }, 5},
      {"three cells left", [](TestRuntime& t) { t.mouse(37, 12, 0); }, 2},
      {"three rows down", [](TestRuntime& t) { t.mouse(40, 15, 0); }, 3},
      {"two rows up", [](TestRuntime& t) { t.mouse(40, 10, 0); }, 2},
      {"three rows up", [](TestRuntime& t) { t.mouse(40, 9, 0); }, 1},
      {"two right, two back, two right",
       [](TestRuntime& t) {
         t.mouse(42, 12, 0).after(0.5).mouse(40, 12, 0).after(0.5).mouse(42, 12, 0);
       },
       2},
  };
  items({"a", "b", "c", "d", "e"});
  m.COLUMNS = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Item 2 sits in the middle of the first column, so a step up, down or right reaches a
    // different item: 1, 3 or 5. A step left has nowhere to go.
    m.CHOICE = 2;
    pointerAt4012();
    t.after(0.5);  // past the beep, into the wait
    c.move(t);
    // The delay lets a poll see the motion before Enter arrives. Distances add up between polls:
    // two cells and then one make three and step to item 5, while two right, two back and two
    // right leave a net two and no step.
    t.after(0.5).enter();
    EXPECT_EQ(run(), c.chosen);
  }
}

TEST_F(MouseMenuTest, MotionBeforeTheWaitIsDropped) {
  items({"a", "b", "c", "d", "e"});
  m.COLUMNS = 2;
  m.CHOICE = 1;
  pointerAt4012();
  // The pointer moves three cells while the menu is being drawn.
  t.mouse(43, 12, 0).after(0.5).enter();
  // Had the early motion been kept, three cells right would have moved the highlight from item 1
  // to item 4.
  EXPECT_EQ(run(), 1);
}

TEST_F(MouseMenuTest, EscWinsOverMotionAndClickInTheSamePoll) {
  items({"a", "b", "c"});
  pointerAt4012();
  // All of this arrives at one moment: eight rows of motion, a left press and Esc. The result must
  // be 0, not an item.
  t.after(0.5).mouse(40, 20, 1).esc();
  EXPECT_EQ(run(), 0);
}

TEST_F(MouseMenuTest, ActionOneWaitsForAKeyOnly) {
  items({"a", "b"});
  m.ACTION = 1;
  m.CHOICE = 2;
  t.mouse(5, 5, 1).mouse(5, 5, 0).after(1).key("k").key("z");
  // The click does not end this mode; the first key does, whichever it is, and the result is 0
  // although CHOICE came in as 2.
  EXPECT_EQ(run(), 0);
  EXPECT_GE(t.elapsed(), 1.0);
  EXPECT_EQ(con.pollKey(), "z");  // one key taken
  EXPECT_EQ(t.tones().size(), 1u);
  EXPECT_FALSE(lit(11, 31));
  EXPECT_FALSE(lit(12, 31));
}

TEST_F(MouseMenuTest, ActionZeroShowsAndReturns) {
  items({"a", "b"});
  // Values other than 1 and 2 only show the menu: no beep, no wait, and CHOICE set to 0.
  for (int16_t action : {0, 3, -1}) {
    SCOPED_TRACE(action);
    m.ACTION = action;
    m.CHOICE = 2;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(at(11, 31, 3), " a ");
    EXPECT_TRUE(t.tones().empty());
    EXPECT_DOUBLE_EQ(t.elapsed(), 0);
  }
}

TEST_F(MouseMenuTest, CentredItems) {
  items({"abc", "abcdefgh", "abcde", "x"});
  m.CENTERED = 1;
  m.ACTION = 0;
  run();
  // The items are padded to the longest, 8 characters, with a margin blank on each side. "abc" has
  // 5 to spare, 2 left and 3 right, which with the margins makes 3 and 4 blanks.
  EXPECT_EQ(text(1), "   abc    ");
  EXPECT_EQ(text(2), " abcdefgh ");
  EXPECT_EQ(text(3), "  abcde   ");
  EXPECT_EQ(text(4), "    x     ");
  EXPECT_EQ(at(11, 31, 10), "   abc    ");
  EXPECT_EQ(code(10, 41), 187);
}

TEST_F(MouseMenuTest, SecondCallWithTheSameArrayDrawsTheSameMenu) {
  for (int16_t centred : {0, 1}) {
    SCOPED_TRACE(centred);
    items({" Computer", "Ann", "Bob "});
    m.CENTERED = centred;
    m.ACTION = 0;
    con.clearScreen();
    run();
    std::string first = t.text();
    // The array now holds the padded forms. If the second run took their blanks as part of the
    // items, the menu would grow wider with each call.
    std::vector<std::string> forms{text(1), text(2), text(3)};
    con.clearScreen();
    run();
    EXPECT_EQ(t.text(), first);
    EXPECT_EQ(text(1), forms[0]);
    EXPECT_EQ(text(3), forms[2]);
  }
}

TEST_F(MouseMenuTest, WithoutFrameAndAlreadyOnTheScreen) {
  items({"a", "b"});
  m.EDGELINE = 0;
  t.enter();
  EXPECT_EQ(run("Title", "Prompt"), 1);
  // Without a frame the items start at TOPROW and LEFTCOL themselves, and the title and prompt are
  // not shown.
  EXPECT_EQ(at(10, 30, 3), " a ");
  EXPECT_TRUE(lit(10, 30));
  EXPECT_EQ(t.text().find("Title"), std::string::npos);

  con.clearScreen();
  m.EDGELINE = -1;
  // The earlier run left CHOICE at 1, so one step down ends on item 2, and item 1 must go back to
  // its normal background.
  t.extended(kDown).enter();
  EXPECT_EQ(run(), 2);
  // Nothing drawn but the highlights, one row below and one column right.
  EXPECT_EQ(at(11, 31, 3), " a ");
  EXPECT_TRUE(lit(12, 31));
  EXPECT_EQ(t.cell(11, 31).bg, 0);
  EXPECT_EQ(code(10, 30), ' ');
}

TEST_F(MouseMenuTest, Clock) {
  items({"a", "b"});
  m.CLOCK = 1;
  m.CLOCKROW = 1;
  m.CLOCKCOL = 73;
  con.setColours(7, 0);
  // The fixture's clock starts at noon, so Enter after three seconds leaves 12:00:03 showing.
  t.after(3).enter();
  run();
  EXPECT_EQ(at(1, 73, 8), "12:00:03");
  EXPECT_EQ(t.cell(1, 73).fg, 7);
  EXPECT_EQ(t.cell(1, 73).bg, 0);
  // A clock placed partly off the screen shows only what fits.
  m.CLOCKCOL = 77;
  m.CLOCKROW = 2;
  t.enter();
  run();
  // From column 77 only four of the eight characters fit; row 3 is checked to show that the rest
  // did not wrap.
  EXPECT_EQ(at(2, 77, 4), "12:0");
  EXPECT_EQ(at(3, 1, 4), "    ");
}

TEST_F(MouseMenuTest, BadItemArray) {
  struct Case {
    const char* name;
    int upper;  // -1 undimensioned
  } cases[] = {{"undimensioned", -1}, {"no items", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con.clearScreen();
    if (c.upper < 0)
      text.erase();
    else
      text.dim(c.upper);
    m.CHOICE = 3;
    // Answers the pause prompt after the message; the menu then returns 0 in place of the 3 it was
    // given.
    t.key(" ");
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(t.scriptDone());
    EXPECT_EQ(t.text(),
              "Error: Menu - Text array dimensioned incorrectly." + std::string(24, '\n'));
  }
}

TEST_F(MouseMenuTest, NothingIsDrawnOffTheScreen) {
  con.locate(1, 1);
  con.print("top");
  items({"a", "b", "c", "a long item that runs off the right edge"});
  m.EDGELINE = 0;
  m.TOPROW = 24;
  m.LEFTCOL = 60;
  m.ACTION = 0;
  run();
  // Items 1 and 2 take rows 24 and 25. Printing the others below would scroll the screen and lose
  // "top" from row 1.
  EXPECT_EQ(at(1, 1, 3), "top");  // not scrolled
  EXPECT_EQ(at(24, 60, 3), " a ");
  EXPECT_EQ(at(25, 60, 3), " b ");
  EXPECT_EQ(at(2, 1, 3), "   ");
}

TEST_F(MouseMenuTest, ColumnsThatLeaveNoRowsShowNothing) {
  items({"a"});
  for (int16_t cols : {0, -2, 200}) {
    SCOPED_TRACE(cols);
    m.COLUMNS = cols;
    m.CHOICE = 1;
    // No key is queued, so the call has to return without waiting, and not even the frame may
    // appear.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(t.text(), std::string(24, '\n'));
  }
}

TEST_F(MouseMenuTest, ChoiceLoopRunsAbout120PassesASecond) {
  items({"a", "b"});
  m.CLOCK = 1;
  m.CLOCKROW = 1;
  m.CLOCKCOL = 1;
  t.after(0.5);
  t.enter();
  run();
  // Counting starts after a first complete run, so only the second run's shows and time enter the
  // rate. Over ten seconds the limits allow roughly 1100 to 1210 passes.
  int before = t.presents();
  double start = t.elapsed();
  t.after(10).enter();
  run();
  // Every pass rewrites the clock, and the screen is shown once for each.
  double passes = t.presents() - before;
  double rate = passes / (t.elapsed() - start);
  EXPECT_GT(rate, 110);
  EXPECT_LE(rate, 121);
}

}  // namespace
}  // namespace vx
