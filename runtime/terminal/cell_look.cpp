#include "runtime/terminal/cell_look.h"

namespace vx::rt {

namespace {
// The text screen's colours 0-7 in the terminal's order.
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How light each of the text screen's 16 colours looks: the luma of its red,
// green and blue (0, 85, 170 or 255 each), weighted 299, 587 and 114.
int lightness(int colour) {
  struct Rgb {
    int r, g, b;
  };
  static constexpr Rgb kRgb[16] = {
      {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
  };
  const Rgb& c = kRgb[colour & 15];
  return 299 * c.r + 587 * c.g + 114 * c.b;
}
}  // namespace

CellLook lookOf(const Cell& cell, int terminalColours) {
  CellLook look;
  const int fg = cell.fg & 15;
  look.fg = kTerminalColour[fg & 7];
  look.bg = kTerminalColour[cell.bg & 7];
  if (fg >= 8) {
    if (terminalColours >= 16)
      look.fg += 8;
    else
      look.bold = true;
  }
  look.blink = cell.blink;
  look.reverse = terminalColours <= 0 && lightness(cell.bg & 7) > lightness(fg);
  return look;
}

CursorShape cursorShapeOf(int first, int last) {
  // The underline of the text screen is lines 6-7; the half block 4-7 and the
  // full block 0-7 have no form of their own on most terminals.
  if (first >= 5 && last >= first) return CursorShape::Underline;
  return CursorShape::Block;
}

int cursorStyleParameter(CursorShape shape) {
  return shape == CursorShape::Underline ? 3 : 1;
}

}  // namespace vx::rt
