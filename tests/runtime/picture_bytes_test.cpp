// The last picture as plain text with attributes: only the part that fits the
// terminal, a look sent only where it changes, the cursor at its place.
#include "runtime/terminal/picture_bytes.h"

#include <gtest/gtest.h>

namespace vx::rt {
namespace {

// Sequences that show what was asked for.
PictureCodes visibleCodes() {
  PictureCodes codes;
  codes.moveTo = [](int r, int c) {
    return "<" + std::to_string(r) + "," + std::to_string(c) + ">";
  };
  codes.look = [](const CellLook& l) {
    return "{" + std::to_string(l.fg) + "/" + std::to_string(l.bg) + (l.bold ? "B" : "") +
           (l.blink ? "K" : "") + "}";
  };
  codes.normal = "|";
  return codes;
}

TEST(PictureBytes, DrawsWhatFitsWithItsLooksAndPlacesTheCursor) {
  ScreenModel screen;
  screen.setColours(14, 1);  // yellow on blue
  screen.print("AB");
  screen.setColours(7 + 16, 0);
  screen.print("\xDB");  // a blinking full block
  screen.setColours(7, 0);
  screen.locate(23, 1);
  struct Case {
    const char* name;
    int colours, rows, cols;
    std::string want;
  };
  const std::string start = "<1,1>|{11/4}AB|{7/0K}\xE2\x96\x88|{7/0}";
  const std::vector<Case> cases = {
      {"a terminal of 2 rows by 5 columns", 16, 2, 5, start + "  <2,1>     |<2,1>"},
      {"eight colours: yellow is bold brown", 8, 1, 3, "<1,1>|{3/4B}AB|{7/0K}\xE2\x96\x88|<1,1>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pictureBytes(screen, c.colours, c.rows, c.cols, visibleCodes()), c.want);
  }
  // The whole screen on a larger terminal: 25 rows of 80 cells, the cursor
  // where the program left it.
  const std::string whole = pictureBytes(screen, 16, 50, 132, visibleCodes());
  EXPECT_EQ(whole.substr(0, start.size() + 77 + 5), start + std::string(77, ' ') + "<2,1>");
  EXPECT_EQ(whole.substr(whole.size() - 93), "<25,1>" + std::string(80, ' ') + "|<23,1>");
}

TEST(PictureBytes, TheRowBelowThePictureIsBelowTheCursorAndEverythingShown) {
  struct Case {
    const char* name;
    int cursorRow;
    int markRow;  // 0: nothing below the cursor
    bool colouredBlank;
    int want;
  };
  const std::vector<Case> cases = {
      {"only the cursor's row", 5, 0, false, 6},
      {"a character further down", 5, 10, false, 11},
      {"a blank on blue at the bottom", 5, 25, true, 26},
      {"the cursor on the bottom row", 25, 0, false, 26},
      {"a character above the cursor", 12, 3, false, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen;
    if (c.markRow > 0) {
      screen.locate(c.markRow, 40);
      if (c.colouredBlank) screen.setColours(7, 1);
      screen.print(c.colouredBlank ? " " : "x");
      screen.setColours(7, 0);
    }
    screen.locate(c.cursorRow, 1);
    EXPECT_EQ(rowBelowPicture(screen), c.want);
  }
}

}  // namespace
}  // namespace vx::rt
