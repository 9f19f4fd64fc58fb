// The geometry of the galaxy: the direction step table, bearing and distance
// between two positions, and movement along a course.
//
// Positions are a quadrant (1 to QUADSIZE on each axis) and a sector (1-10);
// along one axis the absolute coordinate is (quadrant - 1) * 10 + sector.
// Bearings are whole degrees: 0 towards smaller X, 90 towards larger Y, 180
// towards larger X, 270 towards smaller Y; 360 is the same direction as 0.
#pragma once

#include <array>
#include <cstdint>

#include "suite/game_state.h"

namespace vx {

// The direction step table in the shape of the shared array C: row 1 holds
// the X step and row 2 the Y step of course code k (1-10, course (k - 1) * 45).
// Codes 9 and 10 repeat codes 1 and 2 so that every course 0-360 has two
// neighbouring codes. Row 0 and column 0 are 0.
inline constexpr std::array<std::array<int16_t, 11>, 3> kDirectionSteps = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, -1, -1, 0, 1, 1, 1, 0, -1, -1, -1},
    {0, 0, 1, 1, 1, 0, -1, -1, -1, 0, 1},
}};

// A course as CSESPD takes it: 0-360 as it is, any other value the same
// direction within 0-359.
int16_t courseWithinCircle(int32_t course);

// Dimensions C 0..2 by 0..10 and copies the direction step table into it.
void fillDirectionTable(GameState& state);

// The bearing DIR (0-360) and distance DIST in sectors (the larger of the two
// axis differences) of position 2 seen from position 1. The same position
// gives DIR 90 and DIST 0. A distance beyond the 16-bit range is held to
// 32767.
void DIRDIST(int16_t XQ1, int16_t YQ1, int16_t XS1, int16_t YS1, int16_t XQ2, int16_t YQ2,
             int16_t XS2, int16_t YS2, int16_t& DIR, int16_t& DIST);

// The quadrant (NXQ, NYQ) and sector (NXS, NYS, 1-10) reached from quadrant
// (XQ, YQ) sector (XS, YS) by moving SPD sectors along course CSE. The step is
// interpolated linearly between the table's two neighbouring codes. The result
// may lie outside the galaxy. A course outside 0-360 is taken as the same
// direction within 0-359.
void CSESPD(int16_t XQ, int16_t YQ, int16_t XS, int16_t YS, int16_t CSE, int16_t SPD, int16_t& NXQ,
            int16_t& NYQ, int16_t& NXS, int16_t& NYS);

}  // namespace vx
