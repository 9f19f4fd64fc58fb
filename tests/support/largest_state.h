// The largest state the creator hands over: 70 by 70 quadrants with a star
// in each, 250 fleets and ships, every array dimensioned (a chain file of
// about 350 KB).
#pragma once

#include <string>

#include "suite/game_state.h"

namespace vx::test {

inline GameState largestState() {
  GameState s;
  s.PROGMODE = 1;
  s.QUADSIZE = 70;
  s.TOTSHIPNUM = 250;
  s.TOTFLEETNUM = 250;
  s.TOTPLAYERNUM = 2;
  s.C.dim(2, 10);
  s.Q.dim(10, 10);
  for (auto* a : {&s.CONTROL, &s.DAMGE, &s.STATUS}) a->dim(250, 39);
  s.DIRECTION.dim(250, 250);
  s.DISTANCE.dim(250, 250);
  s.LOCATION.dim(70, 70);
  for (int x = 1; x <= 70; ++x)
    for (int y = 1; y <= 70; ++y) s.LOCATION(x, y) = std::string("\xff\x2d", 2);
  s.MESSAGE.dim(250);
  s.PLAYERNAME.dim(2);
  s.FLEET.dim(250);
  s.SHIP.dim(250);
  for (int i = 1; i <= 250; ++i) {
    s.SHIP(i).SHIPNAME = "Ship";
    s.FLEET(i).FLEETNAME = "Fleet";
  }
  return s;
}

}  // namespace vx::test
