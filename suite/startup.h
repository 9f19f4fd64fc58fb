// The start-up steps every program of the suite runs before its own work.
#pragma once

#include <string>

#include "runtime/console.h"
#include "suite/game_state.h"

namespace vx {

// Whether the argument text asks for the chain file: "/CHAIN" in any letter
// case, anywhere in it.
bool asksForChain(const std::string& arguments);

// Traps F10, removes TMP from the environment, restores the state from the
// chain file when asked to and it exists, and seeds the random generator.
void START(rt::Console& console, GameState& state);

}  // namespace vx
