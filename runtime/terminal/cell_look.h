// How a cell of the text screen and its cursor look on a terminal: the text
// screen's colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, 8-15 their bright forms) in the terminal's own
// numbering (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white, 8-15 bright), and the cursor's scan lines as a shape.
#pragma once

#include "runtime/screen.h"

namespace vx::rt {

struct CellLook {
  int fg = 7;  // terminal colour number
  int bg = 0;
  bool bold = false;  // the bright form on a terminal of eight colours or none
  bool blink = false;
  // On a terminal without colours: the background is lighter than the
  // foreground (black on light grey, say), so the cell is shown the other
  // way round.
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// terminalColours: how many colours the terminal has (0 for none, 8, or 16
// and more).
CellLook lookOf(const Cell& cell, int terminalColours);

enum class CursorShape { Underline, Block };
// Scan lines 0-7 of a character cell: a cursor that covers only the lowest
// lines is an underline; any taller one shows as a block.
CursorShape cursorShapeOf(int firstScanLine, int lastScanLine);
// The parameter of the terminal's cursor-style sequence for a shape (the
// blinking forms, as the text screen's cursor blinks).
int cursorStyleParameter(CursorShape shape);

}  // namespace vx::rt
