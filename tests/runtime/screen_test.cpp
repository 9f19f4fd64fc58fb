/*
 * Exercises the 25 by 80 screen model through its cursor, then reads back cells and rows: where
 * text wraps, when the screen scrolls, where print zones begin and how colour numbers are split.
 * The conversions between numbers and their printed text are checked at the end, without a screen.
 */
#include "runtime/screen.h"

#include <gtest/gtest.h>

#include "runtime/numtext.h"

namespace vx::rt {
namespace {

// Trailing blanks are dropped, so an untouched row compares equal to "".
std::string trimmed(const ScreenModel& s, int row) {
  std::string t = s.rowText(row);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

TEST(ScreenModel, TextThatDoesNotFitStartsOnTheNextRow) {
  ScreenModel s;
  s.locate(3, 75);
  s.print("abcdefgh");  // 8 characters, 6 columns left
  EXPECT_EQ(trimmed(s, 3), "");
  EXPECT_EQ(trimmed(s, 4), "abcdefgh");
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 9);
}

TEST(ScreenModel, TextThatFitsExactlyStaysOnItsRowAndLineEndAdvancesOnce) {
  ScreenModel s;
  s.locate(3, 75);
  s.print("123456");
  EXPECT_EQ(s.rowText(3).substr(74), "123456");
  // The text ended in column 80. The line end must move down one row in total, not one for the
  // full row and another for itself.
  s.lineEnd();
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenModel, LongTextWrapsFromColumnOne) {
  ScreenModel s;
  s.print(std::string(85, 'x'));
  // No row could hold 85 characters, so they are split as 80 and 5.
  EXPECT_EQ(s.rowText(1), std::string(80, 'x'));
  EXPECT_EQ(trimmed(s, 2), "xxxxx");
}

TEST(ScreenModel, LineEndOnTheBottomRowScrolls) {
  ScreenModel s;
  s.locate(1, 1);
  s.print("top");
  s.locate(25, 1);
  s.print("bottom");
  s.lineEnd();
  EXPECT_EQ(trimmed(s, 24), "bottom");
  EXPECT_EQ(trimmed(s, 25), "");
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_NE(trimmed(s, 1), "top");
}

// Scrolling as soon as the corner is filled would move the "z" up to row 24.
TEST(ScreenModel, FillingTheLastCellDoesNotScroll) {
  ScreenModel s;
  s.locate(25, 80);
  s.print("z");
  EXPECT_EQ(s.at(25, 80).ch, 'z');
  EXPECT_EQ(s.cursorRow(), 25);
}

// Zones start every 14 columns, at 1, 15, 29, 43 and 57. From 57 the next would start at 71 with
// only 10 columns left, so the cursor goes to the next row instead.
TEST(ScreenModel, PrintZones) {
  struct Case {
    int startCol;
    int zoneCol;  // 0: next row
  } cases[] = {{1, 15}, {14, 15}, {15, 29}, {28, 29}, {29, 43}, {50, 57}, {56, 57}, {57, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startCol);
    ScreenModel s;
    s.locate(5, c.startCol);
    s.nextZone();
    if (c.zoneCol) {
      EXPECT_EQ(s.cursorRow(), 5);
      EXPECT_EQ(s.cursorColumn(), c.zoneCol);
    } else {
      EXPECT_EQ(s.cursorRow(), 6);
      EXPECT_EQ(s.cursorColumn(), 1);
    }
  }
}

TEST(ScreenModel, ColoursBlinkAndBackgroundModuloEight) {
  ScreenModel s;
  // 20 is 16 + 4, which gives colour 4 with blink; background 9 becomes 9 % 8 = 1.
  s.setColours(20, 9);
  s.print("a");
  const Cell& c = s.at(1, 1);
  EXPECT_EQ(c.fg, 4);
  EXPECT_TRUE(c.blink);
  EXPECT_EQ(c.bg, 1);
  s.setColours(15, 1);
  s.clear();
  EXPECT_EQ(s.at(25, 80).bg, 1);
  EXPECT_FALSE(s.at(25, 80).blink);
}

TEST(NumberText, IntegersAndReals) {
  // The place of the sign is a blank for zero and positive numbers.
  EXPECT_EQ(numberText(int32_t{5}), " 5");
  EXPECT_EQ(numberText(int32_t{0}), " 0");
  EXPECT_EQ(numberText(int32_t{-12}), "-12");
  EXPECT_EQ(numberText(38.333332f), " 38.33333");
  EXPECT_EQ(numberText(0.5f), " .5");
  EXPECT_EQ(numberText(-2.0f), "-2");
  // Blanks between digits are passed over, and reading stops at the first character that cannot
  // continue the number.
  EXPECT_EQ(textToNumber(" 2 4 3"), 243);
  EXPECT_EQ(textToNumber("abc"), 0);
  EXPECT_EQ(textToNumber("-7.5x"), -7.5);
  EXPECT_EQ(textToNumber(""), 0);
}

}  // namespace
}  // namespace vx::rt
