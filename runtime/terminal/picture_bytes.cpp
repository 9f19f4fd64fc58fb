/*
 * Turns a screen model into one string of cursor moves, attribute codes and UTF-8 text, and finds
 * the first row beneath what it shows; neither function writes to a terminal itself.
 */
#include "runtime/terminal/picture_bytes.h"

#include <algorithm>
#include <optional>

#include "runtime/cp437.h"

namespace vx::rt {

std::string pictureBytes(const ScreenModel& screen, int terminalColours, int rows, int cols,
                         const PictureCodes& codes) {
  std::string out;
  const int lastRow = std::min(rows, kRows);
  const int lastCol = std::min(cols, kCols);
  std::optional<CellLook> current;
  for (int r = 1; r <= lastRow; ++r) {
    // Each row from its own start: a row that fills the terminal's width
    // leaves the cursor waiting at its end, and nothing scrolls.
    out += codes.moveTo(r, 1);
    for (int c = 1; c <= lastCol; ++c) {
      const Cell& cell = screen.at(r, c);
      const CellLook look = lookOf(cell, terminalColours);
      // The empty `current` differs from every look, so the first cell sends its codes; after that
      // a run of equal looks sends them once, even across row ends.
      if (current != look) {
        out += codes.normal + codes.look(look);
        current = look;
      }
      out += utf8Of(cp437ToUnicode(cell.ch));
    }
  }
  out += codes.normal;
  if (rows >= 1 && cols >= 1)
    out += codes.moveTo(std::min(screen.cursorRow(), rows), std::min(screen.cursorColumn(), cols));
  return out;
}

int rowBelowPicture(const ScreenModel& screen) {
  int last = screen.cursorRow();
  // With the cursor on row 5 and text on row 9 the result is 10; with nothing under row 5 it is 6.
  for (int r = kRows; r > last; --r)
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      if (cell.ch != ' ' || (cell.bg & 7) != 0) return r + 1;
    }
  return last + 1;
}

}  // namespace vx::rt
