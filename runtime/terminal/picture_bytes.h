// A program's last picture as plain text with attributes, for the terminal's
// normal screen when the program hands the terminal over to the next one:
// the part of the 80x25 screen that fits, at the top left, then the cursor
// at its place.
#pragma once

#include <functional>
#include <string>

#include "runtime/screen.h"
#include "runtime/terminal/cell_look.h"

namespace vx::rt {

// The terminal's own sequences the picture is drawn with.
struct PictureCodes {
  // Moves the cursor to a row and column (1-based).
  std::function<std::string(int row, int col)> moveTo;
  // Gives the cells that follow a look, from normal attributes.
  std::function<std::string(const CellLook&)> look;
  // Back to normal attributes.
  std::string normal;
};

// terminalColours as for lookOf(); rows and cols: the terminal's size. The
// bytes end in normal attributes.
std::string pictureBytes(const ScreenModel& screen, int terminalColours, int rows, int cols,
                         const PictureCodes& codes);

// The row just below the picture (26 when the picture reaches the bottom):
// below the cursor and below the last row that shows anything (a character
// other than a blank, or a background other than black).
int rowBelowPicture(const ScreenModel& screen);

}  // namespace vx::rt
