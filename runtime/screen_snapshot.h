// What the screen showed when it was last taken up: its cells and its
// cursor, so that what has changed since can be told. The terminal keeps one
// of what it has drawn, the idle back-off one of what the program has seen.
#pragma once

#include <array>

#include "runtime/screen.h"

namespace vx::rt {

class ScreenSnapshot {
 public:
  // What taking up a screen found changed.
  struct Changes {
    bool cells = false;   // a cell
    bool cursor = false;  // whether the cursor is shown, its place or its shape
    // Something one could see: a cell, the cursor shown or hidden, or moved
    // or reshaped while it is shown (where a hidden cursor stands cannot be
    // seen).
    bool seen = false;
  };

  // Takes up the screen as it is now. changedCell(row, col) is called for
  // each cell that differs, once the snapshot holds its new look.
  template <class ChangedCell>
  Changes takeUp(const ScreenModel& screen, ChangedCell&& changedCell) {
    Changes changes;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        Cell& held = cells_[index(r, c)];
        if (screen.at(r, c) == held) continue;
        held = screen.at(r, c);
        changes.cells = true;
        changedCell(r, c);
      }
    takeUpCursor(screen, changes);
    return changes;
  }
  Changes takeUp(const ScreenModel& screen) {
    return takeUp(screen, [](int, int) {});
  }

  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorCol_; }
  int scanStart() const { return scanStart_; }
  int scanStop() const { return scanStop_; }

 private:
  static size_t index(int r, int c) { return static_cast<size_t>((r - 1) * kCols + (c - 1)); }
  void takeUpCursor(const ScreenModel& screen, Changes& changes);

  // Before the first: a blank screen with the cursor hidden at its start.
  std::array<Cell, kRows * kCols> cells_{};
  bool cursorVisible_ = false;
  int cursorRow_ = 1, cursorCol_ = 1, scanStart_ = 6, scanStop_ = 7;
};

}  // namespace vx::rt
