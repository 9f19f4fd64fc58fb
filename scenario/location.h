// Location entries: two bytes naming an object and the sector it occupies,
// and the spreading of one quadrant's entries into the sector table Q.
#pragma once

#include <cstdint>
#include <string>

#include "suite/game_state.h"

namespace vx {

// The object code of a star in a location entry.
inline constexpr int16_t kStarCode = 255;

// The entry for object OBJ in sector (XS, YS): the byte OBJ, then the sector
// code (round(XS - 1) * 10 + round(YS)), each rounded half to even. An object
// code or sector code that does not fit in a byte cannot be written into a
// location text: that raises runtime error 5 ("Illegal function call").
std::string SECTORENCODE(int16_t OBJ, float XS, float YS);

// Splits an entry back into object code and sector (1-10 for sector codes
// 1-100). The object code is the first byte, the sector code the last. An
// empty entry reads as codes 0 and 0, so it gives object 0 in sector (0, 10).
void SECTORDECODE(const std::string& ENTRY, int16_t& OBJ, int16_t& XS, int16_t& YS);

class QuadrantTable {
 public:
  explicit QuadrantTable(GameState& state) : g_(state) {}

  // Stores the object code of every entry of LOCATION(QX, QY), in order, in
  // Q(sector X + XOFF, sector Y + YOFF); later entries overwrite earlier ones
  // and Q is not cleared first. Entries whose cell lies outside Q, and a
  // trailing single byte, are skipped; a quadrant outside LOCATION places
  // nothing.
  void QUADTABLE(int16_t QX, int16_t QY, int16_t XOFF, int16_t YOFF);

 private:
  GameState& g_;
};

}  // namespace vx
