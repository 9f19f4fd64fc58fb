// The end of a game: the points table of the computer and the players, the
// clearing of the temporary files, and the choice between ending the program
// and starting the game program anew.
#pragma once

#include "runtime/console.h"
#include "suite/game_state.h"

namespace vx {

class EndGame {
 public:
  EndGame(GameState& state, rt::Console& console) : s_(state), rt_(console) {}

  // Shows the points table, clears the temporary files and asks
  // "Play another game? (Y/N)": N ends the program through the key prompt,
  // Y starts VX. Never returns.
  [[noreturn]] void ENDGAME();

 private:
  // Prints "  ", the points of the ships of one player and a blank, then a
  // line end.
  void printTotal(int16_t player);

  GameState& s_;
  rt::Console& rt_;
};

}  // namespace vx
