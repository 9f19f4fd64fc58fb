/*
 * Keeps the grid of cells and moves the cursor through it as text is printed. A character in
 * column 80 leaves the cursor there and sets pendingWrap_; the next character or line end then
 * moves to the next row. A full row 25 therefore doesn't scroll until more output comes.
 */
#include "runtime/screen.h"

namespace vx::rt {

ScreenModel::ScreenModel() {
  clear();
}

void ScreenModel::setColours(int fg, int bg) {
  // The second modulo brings negative numbers into range: -1 gives (-1 + 32) % 32 = 31.
  fg_ = ((fg % 32) + 32) % 32;
  bg_ = ((bg % 8) + 8) % 8;
}

Cell ScreenModel::blank() const {
  Cell c;
  c.ch = ' ';
  c.fg = static_cast<uint8_t>(fg_ & 15);
  c.blink = fg_ >= 16;
  c.bg = static_cast<uint8_t>(bg_);
  return c;
}

void ScreenModel::clear() {
  cells_.fill(blank());
  row_ = 1;
  col_ = 1;
  pendingWrap_ = false;
  ++version_;
}

void ScreenModel::locate(int row, int col) {
  row_ = row < 1 ? 1 : (row > kRows ? kRows : row);
  col_ = col < 1 ? 1 : (col > kCols ? kCols : col);
  pendingWrap_ = false;
  ++version_;
}

void ScreenModel::scroll() {
  ++scrolls_;
  // Goes from the top down, so each row is read before it is overwritten.
  for (int r = 1; r < kRows; ++r)
    for (int c = 1; c <= kCols; ++c) cells_[idx(r, c)] = cells_[idx(r + 1, c)];
  for (int c = 1; c <= kCols; ++c) cells_[idx(kRows, c)] = blank();
}

void ScreenModel::lineEnd() {
  pendingWrap_ = false;
  col_ = 1;
  if (row_ == kRows)
    scroll();
  else
    ++row_;
  ++version_;
}

void ScreenModel::putChar(uint8_t c) {
  if (pendingWrap_) lineEnd();
  Cell cell = blank();
  cell.ch = c;
  cells_[idx(row_, col_)] = cell;
  lastRow_ = row_;
  lastCol_ = col_;
  if (col_ == kCols)
    pendingWrap_ = true;
  else
    ++col_;
}

void ScreenModel::print(const std::string& text) {
  if (text.empty()) return;
  // From column 75, 6 places are left: 6 characters stay on the row, 7 start on the next.
  int left = pendingWrap_ ? 0 : kCols - col_ + 1;
  if (static_cast<int>(text.size()) > left && (col_ > 1 || pendingWrap_)) lineEnd();
  for (unsigned char c : text) putChar(c);
  ++version_;
}

void ScreenModel::nextZone() {
  int col = pendingWrap_ ? kCols + 1 : col_;
  for (int zone : {15, 29, 43, 57}) {
    // From column 14 one blank leads to 15; from 15 the next zone is 29; from 57 on, the line
    // ends.
    if (zone >= col + 1) {
      pendingWrap_ = false;
      while (col_ < zone) putChar(' ');
      return;
    }
  }
  lineEnd();
}

int ScreenModel::cursorRow() const {
  // A pending wrap is reported as the next row's start, except on row 25, which hasn't scrolled
  // yet.
  return (pendingWrap_ && row_ < kRows) ? row_ + 1 : row_;
}

int ScreenModel::cursorColumn() const {
  if (pendingWrap_) return row_ < kRows ? 1 : kCols;
  return col_;
}

std::string ScreenModel::rowText(int row) const {
  std::string s;
  for (int c = 1; c <= kCols; ++c) s.push_back(static_cast<char>(at(row, c).ch));
  return s;
}

}  // namespace vx::rt
