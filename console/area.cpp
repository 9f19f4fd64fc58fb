// Framed areas and double-line boxes, and the clipped printing that keeps
// every drawn character on the screen.
#include <algorithm>
#include <array>

#include "console/standard.h"

namespace vx {

namespace {

struct EdgeStyle {
  int16_t UL, UR, LL, LR, VL, HL;
};

// Edge styles 1 to 5: blanks, single line, double line, double horizontal
// with single vertical, single horizontal with double vertical.
constexpr std::array<EdgeStyle, 5> kEdgeStyles{{
    {32, 32, 32, 32, 32, 32},
    {218, 191, 192, 217, 179, 196},
    {201, 187, 200, 188, 186, 205},
    {213, 184, 212, 190, 179, 205},
    {214, 183, 211, 189, 186, 196},
}};

std::string chars(int16_t code, int count = 1) {
  return std::string(static_cast<size_t>(std::max(count, 0)), static_cast<char>(code));
}

}  // namespace

void Standard::printClipped(int row, int col, const std::string& text, bool hideCursor) {
  if (row < 1 || row > rt::kRows) return;
  int first = std::max(1, col);
  int last = std::min(rt::kCols, col + static_cast<int>(text.size()) - 1);
  if (first > last) return;
  if (hideCursor)
    rt_.locate(row, first, false);
  else
    rt_.locate(row, first);
  rt_.print(text.substr(static_cast<size_t>(first - col), static_cast<size_t>(last - first + 1)));
}

void Standard::AREA(const AREATYPE& area, const std::string& TITLE, const std::string& PROMPT) {
  // An area that leaves the screen is not drawn at all; its edge style is
  // still checked (and taken) as for any other area.
  const bool offScreen = area.ULROW < 1 || area.ULCOL < 1 || area.LRROW > 25 || area.LRCOL > 80 ||
                         area.ULROW > 25 || area.LRROW < 1;
  if (offScreen) {
    rt_.setScreenPages(0, 0);
    rt_.printLine("Error: Area - part of area is off screen");
    PAUSE();
  }
  if (area.EDGELINE >= 1 && area.EDGELINE <= 5) {
    const EdgeStyle& s = kEdgeStyles[static_cast<size_t>(area.EDGELINE - 1)];
    UL = s.UL, UR = s.UR, LL = s.LL, LR = s.LR, VL = s.VL, HL = s.HL;
  } else {
    // Drawn with the characters of the last valid style.
    rt_.setScreenPages(0, 0);
    rt_.printLine("Error: Area - Edge line type incorrect");
    PAUSE();
  }
  // An area off the screen, or narrower than two columns, is not drawn.
  if (offScreen || area.LRCOL < area.ULCOL + 1) return;

  const int LENGTH = area.LRCOL - area.ULCOL - 1;
  rt_.setColours(area.FGD, area.BGD);
  rt_.locate(area.ULROW, area.ULCOL, false);
  rt_.print(chars(UL) + chars(HL, LENGTH) + chars(UR));
  for (int r = area.ULROW + 1; r <= area.LRROW - 1; ++r) {
    rt_.locate(r, area.ULCOL, false);
    rt_.print(chars(VL) + chars(' ', LENGTH) + chars(VL));
  }
  rt_.locate(area.LRROW, area.ULCOL, false);
  rt_.print(chars(LL) + chars(HL, LENGTH) + chars(LR));

  // Centred with an odd leftover blank on the right; what a text too long
  // for the screen would put off it is left out.
  auto centred = [&](int row, const std::string& text) {
    if (text.empty()) return;
    int col = (area.ULCOL + area.LRCOL - static_cast<int>(text.size()) + 1) / 2;
    printClipped(row, col, text);
  };
  centred(area.ULROW, TITLE);
  centred(area.LRROW, PROMPT);
}

void Standard::DRAWBOX(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  // A box that would leave the screen, or has its corners the wrong way
  // round, is not drawn.
  if (top < 1 || left < 1 || bottom > 25 || right > 80 || top > bottom || right < left + 1) return;
  const int W = right - left - 1;
  // A line end on row 25 would scroll the box up: the cursor goes to the
  // start of that row instead.
  auto lineEnd = [this] {
    if (rt_.cursorRow() >= rt::kRows)
      rt_.locate(rt::kRows, 1, false);
    else
      rt_.lineEnd();
  };
  rt_.locate(top, left, false);
  rt_.print(chars(201) + chars(205, W) + chars(187));
  lineEnd();
  for (int r = top + 1; r <= bottom - 1; ++r) {
    rt_.locate(r, left, false);
    rt_.print(chars(186));
    rt_.locate(r, right);
    rt_.print(chars(186));
    lineEnd();
  }
  rt_.locate(bottom, left, false);
  rt_.print(chars(200) + chars(205, W) + chars(188));
  lineEnd();
}

}  // namespace vx
