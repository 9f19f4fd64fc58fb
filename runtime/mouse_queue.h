// The mouse events that have come in and not yet been taken, kept the way a
// mouse driver keeps them: every change of the buttons with the pointer's
// place at that moment, and of the motion in between only where the pointer
// got to. A program that does not read the mouse for a long time, while the
// mouse is moved without end, so holds a few entries rather than one a report.
#pragma once

#include <cstddef>
#include <deque>

namespace vx::rt {

// Pointer column and row (text cells, 1-based) and the buttons down (bit 0
// left, bit 1 right).
struct MouseEvent {
  int col = 1;
  int row = 1;
  int buttons = 0;
};

class MouseQueue {
 public:
  // Entries held at most. Past it the two oldest become one that holds the
  // buttons of both, so a reader that takes every entry and collects the
  // buttons seen down still sees each press, and the newest entry, the state
  // as of now, is always kept as it came.
  static constexpr size_t kCapacity = 256;

  void push(const MouseEvent& ev);
  // Takes the oldest entry; false when there is none.
  bool take(MouseEvent& ev);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    MouseEvent ev;
    bool motion;  // the buttons as the event before it had them
  };
  std::deque<Entry> entries_;
  int lastButtons_ = 0;  // of the latest event pushed
};

}  // namespace vx::rt
