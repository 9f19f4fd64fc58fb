#include "console/mouse_shim.h"

#include "runtime/rounding.h"

namespace vx {

void MouseShim::MOUSE(int16_t FUNCNUM, int16_t& BUTTONS, int16_t& HORIZ, int16_t& VERT) {
  rt_.limitLoopRate(kCallsPerSecond);

  // Collect the buttons of every queued event, so that a click made between
  // two calls is still reported.
  bool tookEvent = false;
  while (rt_.nextMouseEvent()) {
    tookEvent = true;
    if (rt_.buttonDown(1)) B |= 1;
    if (rt_.buttonDown(2)) B |= 2;
  }

  int16_t X = rt::toInt16((rt_.pointerColumn() - 1) * static_cast<double>(kUnitsPerCell));
  int16_t Y = rt::toInt16((rt_.pointerRow() - 1) * static_cast<double>(kUnitsPerCell));

  // Until the first event arrives, the motion reference follows the pointer,
  // so no motion is reported for wherever the pointer started.
  if (STARTED == 0) {
    LASTX = X;
    LASTY = Y;
    if (tookEvent) STARTED = -1;
  }

  switch (FUNCNUM) {
    case 3:
      BUTTONS = B;
      B = 0;
      if (rt_.buttonDown(1)) BUTTONS |= 1;
      if (rt_.buttonDown(2)) BUTTONS |= 2;
      HORIZ = X;
      VERT = Y;
      break;
    case 11:
      HORIZ = rt::wrap16(X - LASTX);
      VERT = rt::wrap16(Y - LASTY);
      LASTX = X;
      LASTY = Y;
      break;
    default:
      break;
  }
}

void MouseShim::MOUSENOW(int16_t& LB, int16_t& RB, int16_t& X, int16_t& Y) {
  int16_t buttons = 0;
  MOUSE(3, buttons, X, Y);
  LB = (buttons & 1) ? -1 : 0;
  RB = (buttons & 2) ? -1 : 0;
}

void MouseShim::MOUSEMICKEY(int16_t& H, int16_t& V) {
  int16_t scratch = 0;
  MOUSE(11, scratch, H, V);
}

}  // namespace vx
