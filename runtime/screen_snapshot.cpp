/*
 * Compares the screen's cursor with the held one and then holds the new one. The flags must be
 * worked out before the fields are overwritten, and changes.cells must already be final.
 */
#include "runtime/screen_snapshot.h"

namespace vx::rt {

void ScreenSnapshot::takeUpCursor(const ScreenModel& screen, Changes& changes) {
  const bool shown = screen.cursorVisible();
  const bool moved = screen.cursorRow() != cursorRow_ || screen.cursorColumn() != cursorCol_ ||
                     screen.scanStart() != scanStart_ || screen.scanStop() != scanStop_;
  changes.cursor = shown != cursorVisible_ || moved;
  changes.seen = changes.cells || shown != cursorVisible_ || (shown && moved);
  cursorVisible_ = shown;
  cursorRow_ = screen.cursorRow();
  cursorCol_ = screen.cursorColumn();
  scanStart_ = screen.scanStart();
  scanStop_ = screen.scanStop();
}

}  // namespace vx::rt
