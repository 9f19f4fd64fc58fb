// A rectangle of the text screen with its colours and edge style, as the
// framed-area routine draws it.
#pragma once

#include <cstdint>

namespace vx {

struct AREATYPE {
  int16_t ULROW = 0;     // top row, 1-25
  int16_t ULCOL = 0;     // left column, 1-80
  int16_t LRROW = 0;     // bottom row, 1-25
  int16_t LRCOL = 0;     // right column, 1-80
  int16_t FGD = 0;       // foreground of frame, title and prompt
  int16_t BGD = 0;       // background of frame, interior, title and prompt
  int16_t EDGELINE = 0;  // edge style 1-5
};

}  // namespace vx
