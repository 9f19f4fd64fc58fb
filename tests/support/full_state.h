// Two small states for tests of the chain file: every scalar set with no
// array dimensioned, and every array dimensioned with something in each.
#pragma once

#include <string>

#include "suite/game_state.h"

namespace vx::test {

// Every scalar and two fields of M1 set, no array dimensioned.
inline GameState scalarsSet() {
  GameState s;
  s.DEBUG = 1;
  s.PROGMODE = 1;
  s.QUADSIZE = 2;
  s.STARDATE = 2431;  // bytes 7F 09
  s.TOTFLEETNUM = 1;
  s.TOTPLAYERNUM = 2;
  s.TOTSHIPNUM = 2;
  s.TOTSIDENUM = 3;
  s.TURN = 7;
  s.M1.ACTION = 2;
  s.M1.CHOICE = -1;
  return s;
}

// A state with every array dimensioned and something in each.
inline GameState fullState() {
  GameState s = scalarsSet();
  s.C.dim(2, 10);
  s.C(1, 1) = -1;
  for (auto* a : {&s.CONTROL, &s.DAMGE, &s.STATUS}) {
    a->dim(2, 39);
    (*a)(2, 39) = 4;
  }
  s.DIRECTION.dim(2, 2);
  s.DIRECTION(1, 2) = 90;
  s.DISTANCE.dim(2, 2);
  s.DISTANCE(2, 1) = 12;
  s.Q.dim(10, 10);
  s.Q(10, 10) = 255;
  s.LOCATION.dim(2, 2);
  s.LOCATION(1, 2) = std::string("\xff\x2d\x01\x64", 4);
  s.MESSAGE.dim(2);
  s.MESSAGE(0) = std::string("\0z", 2);
  s.PLAYERNAME.dim(2);
  s.PLAYERNAME(1) = "Creator";
  s.FLEET.dim(1);
  s.FLEET(1).FLEETNAME = "Home";
  s.SHIP.dim(2);
  s.SHIP(2).SHIPNAME = "Vigil";
  s.SHIP(2).SECTX = 3.5f;
  return s;
}

}  // namespace vx::test
