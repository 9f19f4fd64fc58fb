/*
 * Checks the string helpers against tables of inputs and results. Trimming, padding and searching
 * are static and need no console, while DELETE runs on a Standard object because a bad range is
 * reported on the screen and then pauses.
 */
#include <gtest/gtest.h>

#include "tests/console/console_fixture.h"

namespace vx {
namespace {

// Only blanks are cut, and only at the ends: a tab stays and also shields the blank next to it.
TEST(TextHelpersTest, Trim) {
  struct Case {
    std::string in, out;
  } cases[] = {{"  a b  ", "a b"}, {"   ", ""}, {"", ""}, {"\tx \t", "\tx \t"}, {"x", "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.in + "]");
    EXPECT_EQ(Standard::TRIM(c.in), c.out);
  }
}

// The width counts the minus sign, so -5 at 4 becomes "-005". A number longer than its width is
// never cut.
TEST(TextHelpersTest, Pad) {
  struct Case {
    int16_t n, w;
    std::string out;
  } cases[] = {{7, 3, "007"}, {1234, 2, "1234"}, {0, 0, "0"},  {42, 2, "42"},
               {5, -1, "5"},  {-5, 4, "-005"},   {-5, 1, "-5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " at " + std::to_string(c.w));
    EXPECT_EQ(Standard::PAD(c.n, c.w), c.out);
  }
}

// Positions count from 1. The search text must be exactly one character, so "BC" gives -1 although
// "ABC" contains it; two empty strings give 0.
TEST(TextHelpersTest, LastChar) {
  struct Case {
    std::string text, ch;
    int16_t out;
  } cases[] = {{"ABCAB", "B", 5}, {"ABC", "A", 1}, {"ABC", "X", -1}, {"ABC", "BC", -1},
               {"", "A", -1},     {"ABC", "", -1}, {"", "", 0},      {"", "AB", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "] [" + c.ch + "]");
    EXPECT_EQ(Standard::LASTCHAR(c.text, c.ch), c.out);
  }
}

class DeleteTest : public ConsoleTest {};

TEST_F(DeleteTest, RemovesTheCountedCharacters) {
  struct Case {
    int16_t p, k;
    std::string out;
  } cases[] = {{2, 3, "AEF"}, {1, 2, "CDEF"}, {5, 2, "ABCD"}, {7, 0, "ABCDEF"}, {1, 6, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + "," + std::to_string(c.k));
    EXPECT_EQ(standard.DELETE("ABCDEF", c.p, c.k), c.out);
  }
  // An empty result is also what a bad range returns, so the silence is what tells {1, 6} from an
  // error.
  EXPECT_TRUE(t.tones().empty());  // no pause prompt
}

TEST_F(DeleteTest, BadRangeShowsTheMessageAndPauses) {
  // A range is good if p is at least 1 and p + k - 1 is at most the length: 7,0 gives 6 and
  // passes, while 8,0 gives 7 and fails.
  struct Case {
    int16_t p, k;
  } cases[] = {{6, 2}, {0, 1}, {1, 7}, {8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + "," + std::to_string(c.k));
    con.clearScreen();
    t.key(" ");
    EXPECT_EQ(standard.DELETE("ABCDEF", c.p, c.k), "");
    EXPECT_TRUE(t.scriptDone());
    EXPECT_EQ(at(1, 1, 26), "Error in DELETE$ function.");
    EXPECT_EQ(con.cursorRow(), 25);
  }
}

}  // namespace
}  // namespace vx
