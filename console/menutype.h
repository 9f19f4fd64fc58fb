// The menu record: 13 16-bit integers that describe one menu of MOUSEMENU
// (26 bytes when stored).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx {

struct MENUTYPE {
  int16_t ACTION = 0;    // 1 show and wait for a key, 2 interactive choice, else show only
  int16_t COLUMNS = 0;   // item columns
  int16_t TOPROW = 0;    // top row of the menu box
  int16_t LEFTCOL = 0;   // left column of the menu box
  int16_t FGD = 0;       // foreground of frame and items
  int16_t BGDEDGE = 0;   // background of the frame and its interior
  int16_t BGDBODY = 0;   // background of the items
  int16_t EDGELINE = 0;  // <0 nothing drawn, 0 no frame, 1-5 frame style
  int16_t CENTERED = 0;  // 1 centre the items
  int16_t CLOCK = 0;     // 1 show the time of day while waiting
  int16_t CLOCKROW = 0;
  int16_t CLOCKCOL = 0;
  int16_t CHOICE = 0;  // in: item highlighted first; out: the chosen item, 0 cancelled
  bool operator==(const MENUTYPE&) const = default;
  static constexpr size_t kBytes = 26;
};

}  // namespace vx
