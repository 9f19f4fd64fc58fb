// The shared game state: nine counters, the menu record M1 and the twelve
// arrays, one instance per program.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/arrays.h"
#include "suite/records.h"

namespace vx {

using rt::Array1;
using rt::Array2;

struct GameState {
  int16_t DEBUG = 0;
  int16_t PROGMODE = 0;
  int16_t QUADSIZE = 0;
  int16_t STARDATE = 0;
  int16_t TOTFLEETNUM = 0;
  int16_t TOTPLAYERNUM = 0;
  int16_t TOTSHIPNUM = 0;
  int16_t TOTSIDENUM = 0;
  int16_t TURN = 0;
  MENUTYPE M1;

  Array2<int16_t> C;             // direction step table, 0..2 by 0..10
  Array2<int16_t> CONTROL;       // ship by device 0..39
  Array2<int16_t> DAMGE;         // ship by device 0..39
  Array2<int16_t> DIRECTION;     // ship by ship
  Array2<int16_t> DISTANCE;      // ship by ship
  Array2<int16_t> Q;             // sector table of one quadrant, 0..10 by 0..10
  Array2<int16_t> STATUS;        // ship by device 0..39
  Array2<std::string> LOCATION;  // one text of location entries per quadrant
  Array1<std::string> MESSAGE;   // per ship
  Array1<std::string> PLAYERNAME;
  Array1<FLEETS> FLEET;
  Array1<SHIPS> SHIP;

  bool operator==(const GameState&) const = default;
};

}  // namespace vx
