// The new-game set-up after a scenario is loaded: the players, the
// controller of each fleet (and so of its ships) and the direction step
// table.
#pragma once

#include "console/standard.h"
#include "runtime/console.h"
#include "suite/game_state.h"

namespace vx {

class NewGame {
 public:
  NewGame(GameState& state, rt::Console& console, Standard& standard)
      : s_(state), rt_(console), std_(standard) {}

  // Asks for the number of players and their names, then, fleet by fleet,
  // which of them (or the computer) controls it; fills C.
  void INITIALIZE();

 private:
  GameState& s_;
  rt::Console& rt_;
  Standard& std_;
};

}  // namespace vx
