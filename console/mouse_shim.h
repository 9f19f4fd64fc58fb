// The mouse as the console routines read it: buttons, position and motion in
// eighths of a text cell, on top of the console runtime's mouse event queue.
// One shim serves the whole program, so its state is shared by every caller.
#pragma once

#include <cstdint>

#include "runtime/console.h"

namespace vx {

class MouseShim {
 public:
  explicit MouseShim(rt::Console& console) : rt_(console) {}

  // Function 3: BUTTONS = the buttons seen down since the last function-3
  // call or down now (1 left, 2 right), HORIZ and VERT = the position.
  // Function 11: HORIZ and VERT = the motion since the last function-11 call;
  // BUTTONS is not touched. Any other code assigns nothing. Every call drains
  // the event queue and is held to 240 calls a second.
  void MOUSE(int16_t FUNCNUM, int16_t& BUTTONS, int16_t& HORIZ, int16_t& VERT);
  // The buttons as flags (-1 down, 0 up) and the position.
  void MOUSENOW(int16_t& LB, int16_t& RB, int16_t& X, int16_t& Y);
  // The motion since the last motion report.
  void MOUSEMICKEY(int16_t& H, int16_t& V);

  // One text cell in mouse units.
  static constexpr int16_t kUnitsPerCell = 8;
  static constexpr int kCallsPerSecond = 240;

 private:
  rt::Console& rt_;
  int16_t B = 0;      // buttons seen in events since the last function-3 call
  int16_t LASTX = 0;  // position at the last motion report
  int16_t LASTY = 0;
  int16_t STARTED = 0;  // -1 once a call has taken a mouse event
};

}  // namespace vx
