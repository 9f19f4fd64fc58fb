/*
 * Draws framed areas through AREA and DRAWBOX on a scripted console, then reads the cells back as
 * character codes, text and colours. The fixture is built anew for each test, so an edge style
 * that AREA remembers carries over between calls of one test but not into the next. A call that
 * reports an error waits at a pause prompt, so its answering key must be queued before the call.
 */
#include <gtest/gtest.h>

#include "tests/console/console_fixture.h"

namespace vx {
namespace {

class AreaTest : public ConsoleTest {
 protected:
  // The edge stands before the colours here so that a test can leave the colours at 14 on 1; the
  // return line puts the values back in the order the struct takes them.
  static AREATYPE area(int16_t r1, int16_t c1, int16_t r2, int16_t c2, int16_t edge,
                       int16_t fg = 14, int16_t bg = 1) {
    return AREATYPE{r1, c1, r2, c2, fg, bg, edge};
  }
  // A blank follows each code, the last one too, so expected strings must end in a blank, as in
  // "200 205 205 ".
  std::string codes(int r, int c, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::to_string(code(r, c + i)) + " ";
    return s;
  }
};

TEST_F(AreaTest, DoubleFrameWithCentredTitle) {
  standard.AREA(area(10, 30, 13, 39, 3), "Player", "");
  EXPECT_EQ(code(10, 30), 201);
  EXPECT_EQ(code(10, 31), 205);
  EXPECT_EQ(at(10, 32, 6), "Player");
  EXPECT_EQ(code(10, 38), 205);
  EXPECT_EQ(code(10, 39), 187);
  for (int r : {11, 12}) {
    EXPECT_EQ(code(r, 30), 186);
    EXPECT_EQ(at(r, 31, 8), std::string(8, ' '));
    EXPECT_EQ(code(r, 39), 186);
  }
  EXPECT_EQ(codes(13, 30, 3), "200 205 205 ");
  EXPECT_EQ(code(13, 39), 188);
  EXPECT_EQ(code(10, 29), ' ');
  EXPECT_EQ(code(14, 30), ' ');
  // Colours of frame, interior and title; the cursor hidden after the title.
  for (auto [r, c] : {std::pair{10, 30}, {11, 35}, {10, 33}, {13, 39}}) {
    EXPECT_EQ(t.cell(r, c).fg, 14);
    EXPECT_EQ(t.cell(r, c).bg, 1);
  }
  EXPECT_EQ(con.foreground(), 14);
  EXPECT_EQ(con.background(), 1);
  EXPECT_FALSE(con.screen().cursorVisible());
  // "Player" fills columns 32 to 37, so the cursor rests on 38; the empty text for the bottom line
  // does not move it.
  EXPECT_EQ(con.cursorRow(), 10);
  EXPECT_EQ(con.cursorColumn(), 38);
}

TEST_F(AreaTest, CentringPutsTheOddBlankOnTheRight) {
  struct Case {
    std::string title;
    int first;
  } cases[] = {{"Player", 32}, {"Fleet", 32}, {"ab", 34}, {"12345678", 31}, {"1234567890", 30}};
  // The area is 10 columns wide, so a title of n characters starts at 30 + (10 - n) / 2, rounded
  // down: "Fleet" gives 30 + 2 = 32, with two columns left of it and three right. Ten characters
  // start at 30 and cover both corners.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    standard.AREA(area(10, 30, 13, 39, 2), c.title, c.title);
    EXPECT_EQ(at(10, c.first, static_cast<int>(c.title.size())), c.title);
    EXPECT_EQ(at(13, c.first, static_cast<int>(c.title.size())), c.title);
    // From column 31 the cell before the title is the corner, not the line, so only later starts
    // are checked for 196.
    if (c.first > 31) {
      EXPECT_EQ(code(10, c.first - 1), 196);
    }
  }
}

TEST_F(AreaTest, EdgeStyles) {
  struct Case {
    int16_t edge;
    std::string top, side, bottom;
  } cases[] = {
      {1, "32 32 32 ", "32 32 32 ", "32 32 32 "},
      {2, "218 196 191 ", "179 32 179 ", "192 196 217 "},
      {3, "201 205 187 ", "186 32 186 ", "200 205 188 "},
      {4, "213 205 184 ", "179 32 179 ", "212 205 190 "},
      {5, "214 196 183 ", "186 32 186 ", "211 196 189 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    // Three rows by three columns leave one interior cell, (3, 6), which must take the background
    // even in style 1, whose frame is blank.
    standard.AREA(area(2, 5, 4, 7, c.edge, 7, 4), "", "");
    EXPECT_EQ(codes(2, 5, 3), c.top);
    EXPECT_EQ(codes(3, 5, 3), c.side);
    EXPECT_EQ(codes(4, 5, 3), c.bottom);
    EXPECT_EQ(t.cell(3, 6).bg, 4);
  }
}

TEST_F(AreaTest, SmallestAreas) {
  standard.AREA(area(5, 5, 6, 9, 2), "", "");  // two rows: no interior
  EXPECT_EQ(codes(5, 5, 5), "218 196 196 196 191 ");
  EXPECT_EQ(codes(6, 5, 5), "192 196 196 196 217 ");
  standard.AREA(area(10, 5, 12, 6, 2), "", "");  // two columns: corners and sides only
  // The third code is column 7, just outside the area; a blank there shows that nothing spilled
  // over.
  EXPECT_EQ(codes(10, 5, 3), "218 191 32 ");
  EXPECT_EQ(codes(11, 5, 3), "179 179 32 ");
  EXPECT_EQ(codes(12, 5, 3), "192 217 32 ");
}

TEST_F(AreaTest, BadStyleKeepsTheLastValidStyle) {
  t.key(" ");
  standard.AREA(area(5, 5, 7, 8, 9), "", "");  // before any valid style: code 0
  EXPECT_NE(t.text().find("Error: Area - Edge line type incorrect"), std::string::npos);
  EXPECT_EQ(codes(5, 5, 4), "0 0 0 0 ");

  // A valid call stores style 4, which the rejected 7 below must fall back on: its corners come
  // out as 213 and 184.
  standard.AREA(area(5, 5, 7, 8, 4), "", "");
  con.clearScreen();
  t.key(" ");
  standard.AREA(area(5, 5, 7, 8, 7), "", "");
  EXPECT_EQ(at(1, 1, 38), "Error: Area - Edge line type incorrect");
  EXPECT_TRUE(t.scriptDone());
  EXPECT_EQ(codes(5, 5, 4), "213 205 205 184 ");
  EXPECT_EQ(codes(6, 5, 4), "179 32 32 179 ");
}

TEST_F(AreaTest, OffScreenShowsTheMessageAndDrawsNothing) {
  // Each case has exactly one coordinate outside rows 1 to 25 or columns 1 to 80.
  const AREATYPE cases[] = {area(0, 5, 5, 10, 2),  area(5, 0, 8, 10, 2),   area(20, 5, 26, 10, 2),
                            area(5, 70, 8, 81, 2), area(27, 5, 20, 10, 2), area(5, 5, -1, 10, 2)};
  for (const AREATYPE& a : cases) {
    SCOPED_TRACE(std::to_string(a.ULROW) + "," + std::to_string(a.ULCOL) + "," +
                 std::to_string(a.LRROW) + "," + std::to_string(a.LRCOL));
    con.clearScreen();
    t.key(" ");
    standard.AREA(a, "Title", "");
    EXPECT_EQ(at(1, 1, 40), "Error: Area - part of area is off screen");
    // Only the message, and the pause prompt's row blanked again.
    EXPECT_EQ(t.text(), "Error: Area - part of area is off screen" + std::string(24, '\n'));
  }
  // Both messages from one call, each with its pause prompt (the second
  // stands where the first pause prompt left the cursor); the valid style of
  // an off-screen area is still taken.
  con.clearScreen();
  t.key("1").key("2").key("3");
  standard.AREA(area(0, 5, 5, 10, 9), "", "");
  EXPECT_NE(t.text().find("Error: Area - Edge line type incorrect"), std::string::npos);
  // Two prompts took "1" and "2"; finding "3" still queued proves that neither took more than one
  // key.
  EXPECT_EQ(con.pollKey(), "3");
  t.key(" ");
  standard.AREA(area(0, 5, 5, 10, 5), "", "");
  t.key(" ");
  standard.AREA(area(10, 10, 12, 12, 8), "", "");
  EXPECT_EQ(code(10, 10), 214);
  EXPECT_TRUE(t.scriptDone());
  EXPECT_EQ(con.pollKey(), "");
}

TEST_F(AreaTest, TextsTooLongForTheScreenAreCut) {
  con.locate(25, 1);
  con.print("bottom");
  // The area fills the whole screen, so 90 and 84 characters are cut to 80 and replace the corners
  // as well.
  standard.AREA(area(1, 1, 25, 80, 2), std::string(90, 'T'), std::string(84, 'P'));
  EXPECT_EQ(t.row(1), std::string(80, 'T'));
  EXPECT_EQ(t.row(25), std::string(80, 'P'));
  EXPECT_EQ(code(2, 1), 179);   // nothing wrapped onto row 2
  EXPECT_EQ(code(24, 1), 179);  // and nothing scrolled
}

TEST_F(AreaTest, DrawBox) {
  con.setColours(2, 0);
  standard.DRAWBOX(5, 10, 8, 20);
  EXPECT_EQ(code(5, 10), 201);
  EXPECT_EQ(at(5, 11, 9), std::string(9, '\xcd'));
  EXPECT_EQ(code(5, 20), 187);
  for (int r : {6, 7}) {
    EXPECT_EQ(code(r, 10), 186);
    EXPECT_EQ(code(r, 20), 186);
    EXPECT_EQ(at(r, 11, 9), std::string(9, ' '));
  }
  EXPECT_EQ(code(8, 10), 200);
  EXPECT_EQ(code(8, 20), 188);
  EXPECT_EQ(t.cell(8, 15).fg, 2);
  // The cursor goes to column 1 of the row below the box, but stays on row 25 when the box ends
  // there, as the next test checks.
  EXPECT_EQ(con.cursorRow(), 9);
  EXPECT_EQ(con.cursorColumn(), 1);
  EXPECT_FALSE(con.screen().cursorVisible());
}

TEST_F(AreaTest, DrawBoxNeverLeavesTheScreen) {
  con.locate(1, 1);
  con.print("top");
  standard.DRAWBOX(20, 1, 25, 80);  // a line end on row 25 would scroll
  EXPECT_EQ(at(1, 1, 3), "top");
  EXPECT_EQ(code(25, 1), 200);
  EXPECT_EQ(code(25, 80), 188);
  EXPECT_EQ(code(24, 80), 186);
  EXPECT_EQ(con.cursorRow(), 25);
  standard.DRAWBOX(0, 5, 3, 9);
  standard.DRAWBOX(3, 9, 5, 5);
  standard.DRAWBOX(3, 5, 5, 81);
  EXPECT_EQ(t.text().substr(0, 3), "top");
  // Cell (3, 5) would be a corner of each of the three refused boxes: one starts at row 0, one has
  // its columns reversed and one reaches column 81.
  EXPECT_EQ(code(3, 5), ' ');
}

}  // namespace
}  // namespace vx
