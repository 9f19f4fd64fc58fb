// The notice of a terminal too small for the screen, wrapped at its width.
#include "runtime/terminal/small_notice.h"

#include <gtest/gtest.h>

namespace vx::rt {
namespace {

// The blank at a break belongs to neither line, and the F10 sentence begins a line of its own even
// after a short one.
TEST(SmallNotice, WrapsAtTheWidthAndSaysThatF10Ends) {
  struct Case {
    const char* name;
    int cols, rows;
    std::vector<std::string> want;
  };
  // At 6 columns "terminal" is cut after "termin", and its rest shares a line with the next word:
  // "al at" takes 5 columns.
  const std::vector<Case> cases = {
      {"70 by 24: the size in full, cut today",
       70,
       24,
       {"Please make this terminal at least 80 columns by 25 rows (it is 70 by", "24).",
        "F10 ends the program."}},
      {"24 by 10",
       24,
       10,
       {"Please make this", "terminal at least 80", "columns by 25 rows (it", "is 24 by 10).",
        "F10 ends the program."}},
      {"6 wide: long words cut",
       6,
       30,
       {"Please", "make", "this", "termin", "al at", "least", "80", "column", "s by", "25", "rows",
        "(it is", "6 by", "30).", "F10", "ends", "the", "progra", "m."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(smallTerminalNotice(c.cols, c.rows), c.want);
  }
  // A width of 0 has no room for even one character, so there are no lines at all.
  EXPECT_TRUE(wrapWords("a b", 0).empty());
}

}  // namespace
}  // namespace vx::rt
