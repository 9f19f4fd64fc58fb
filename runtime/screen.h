// The 80 by 25 text screen: cells of code page 437 characters with colours,
// the cursor, and the print rules (wrap, scroll from row 25, print zones).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vx::rt {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;      // 0-15, the text screen's own numbering
  uint8_t bg = 0;      // 0-7
  bool blink = false;  // foreground 16-31
  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  ScreenModel();

  // Colours: foreground 0-31 (16 and up blink), background taken modulo 8.
  void setColours(int fg, int bg);
  int foreground() const { return fg_; }  // 0-31 as set
  int background() const { return bg_; }

  void clear();  // blanks in the current colours, cursor to 1,1
  // Row 1-25 and column 1-80; values outside are held to the screen.
  void locate(int row, int col);
  void setCursorVisible(bool v) {
    cursorVisible_ = v;
    ++version_;
  }
  void setCursorShape(int start, int stop) {
    scanStart_ = start;
    scanStop_ = stop;
    ++version_;
  }

  // Prints code page 437 bytes at the cursor. A text that does not fit on the
  // rest of the row starts on the next one; a longer one wraps.
  void print(const std::string& text);
  void lineEnd();   // column 1 of the next row, scrolling from row 25
  void nextZone();  // at least one blank, then the next of columns 15, 29, 43, 57

  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  int scanStart() const { return scanStart_; }
  int scanStop() const { return scanStop_; }

  const Cell& at(int row, int col) const { return cells_[idx(row, col)]; }
  // The characters of one row (1-25) as code page 437 bytes.
  std::string rowText(int row) const;
  // The cell the last printed character went into, and how many times the
  // screen has scrolled so far (to follow a cell when it scrolls up).
  int lastRow() const { return lastRow_; }
  int lastCol() const { return lastCol_; }
  uint64_t scrolls() const { return scrolls_; }
  // Incremented on every change, so a renderer can tell when to redraw.
  uint64_t version() const { return version_; }

 private:
  static int idx(int row, int col) { return (row - 1) * kCols + (col - 1); }
  void putChar(uint8_t c);
  void scroll();
  Cell blank() const;

  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  bool pendingWrap_ = false;  // a character went into column 80
  int fg_ = 7;
  int bg_ = 0;
  bool cursorVisible_ = false;
  int scanStart_ = 6;
  int scanStop_ = 7;
  uint64_t version_ = 0;
  int lastRow_ = 1;
  int lastCol_ = 1;
  uint64_t scrolls_ = 0;
};

}  // namespace vx::rt
